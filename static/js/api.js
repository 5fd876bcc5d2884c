// One way to talk to the JSON API: every request carries the access token kept in
// the browser, and an {"Error": ...} reply (which still comes with status 200)
// becomes a thrown ApiError with a message a person can read.

const TOKEN_KEY = 'timetable.token';

export function getToken() {
  return localStorage.getItem(TOKEN_KEY) || '';
}

export function setToken(token) {
  if (token) localStorage.setItem(TOKEN_KEY, token);
  else localStorage.removeItem(TOKEN_KEY);
}

export class ApiError extends Error {
  constructor(message, original) {
    super(message);
    this.name = 'ApiError';
    this.original = original; // the service's own text, shown beside ours
  }
}

// The service's error texts, explained in Russian. The original text is kept
// in the message too, so staff can quote it when they ask for help.
const EXPLAINED = [
  [/^error add new/i, 'Запись не добавлена: сервер не смог прочитать данные формы (проверьте числа — только целые, не отрицательные)'],
  [/^error update/i, 'Изменения не сохранены: сервер не смог прочитать данные'],
  [/^strconv error$/i, 'Неверный номер записи'],
  [/^error getting/i, 'Запись не найдена'],
  [/^this method is not supported$/i, 'Такое действие для этой записи не поддерживается'],
  [/^it is not get method$/i, 'Такое действие для этой записи не поддерживается'],
  [/^undefined day error$/i, 'Неизвестный день недели'],
];

export function explain(text) {
  for (const [pattern, words] of EXPLAINED) {
    if (pattern.test(text)) return `${words} (ответ сервера: «${text}»)`;
  }
  return `Ошибка сервера: «${text}»`;
}

// A number the user typed travels as the digits typed, not through a JS double,
// so ids and counts above 2^53 reach the service unchanged.
export class RawNumber {
  constructor(digits) { this.digits = String(digits); }
}

export function toJSON(value) {
  if (value instanceof RawNumber) return value.digits;
  if (Array.isArray(value)) return '[' + value.map(toJSON).join(',') + ']';
  if (value && typeof value === 'object') {
    return '{' + Object.entries(value)
      .filter(([, v]) => v !== undefined)
      .map(([k, v]) => JSON.stringify(k) + ':' + toJSON(v)).join(',') + '}';
  }
  return JSON.stringify(value);
}

// Sends one request and returns the parsed reply (null for an empty body).
// Throws ApiError for {"Error": ...} replies, for HTTP failures and for network errors.
export async function request(path, { method = 'GET', body } = {}) {
  const headers = { Accept: 'application/json' };
  const token = getToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  const init = { method, headers };
  if (body !== undefined) {
    headers['Content-Type'] = 'application/json';
    init.body = typeof body === 'string' ? body : toJSON(body);
  }
  let response;
  try {
    response = await fetch(path, init);
  } catch (e) {
    throw new ApiError('Сервер недоступен: проверьте соединение', String(e));
  }
  if (!response.ok) {
    throw new ApiError(`Сервер ответил ошибкой ${response.status} ${response.statusText}`, String(response.status));
  }
  const text = await response.text();
  if (text.trim() === '') return null;
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    throw new ApiError('Сервер прислал ответ, который не удалось прочитать', text.slice(0, 200));
  }
  if (data && typeof data === 'object' && !Array.isArray(data) && typeof data.Error === 'string'
      && Object.keys(data).length === 1) {
    throw new ApiError(explain(data.Error), data.Error);
  }
  return data;
}

// A list endpoint: some answer null instead of [] when nothing matches.
export async function list(path) {
  const data = await request(path);
  return Array.isArray(data) ? data : [];
}

// Create and edit: the reply is {"Result": "..."}; the text is returned.
export async function create(resource, record) {
  const reply = await request(`/api/${resource}/`, { method: 'POST', body: record });
  return reply && reply.Result ? reply.Result : '';
}

export async function update(resource, record) {
  const reply = await request(`/api/${resource}/`, { method: 'PATCH', body: record });
  return reply && reply.Result ? reply.Result : '';
}
