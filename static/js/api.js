// One way to talk to the JSON API: every request carries the access token kept in
// the browser; an {"Error": ...} reply (which still comes with status 200) and a
// refused write (status 401) become a thrown ApiError whose message is in Russian.
import { forbiddenText, translate, unauthorizedText } from './texts.js';

const TOKEN_KEY = 'timetable.token';

export function getToken() {
  return localStorage.getItem(TOKEN_KEY) || '';
}

export function setToken(token) {
  if (token) localStorage.setItem(TOKEN_KEY, token);
  else localStorage.removeItem(TOKEN_KEY);
}

// Where a person whose write was refused can save a token.
export const AUTH_LINK = { href: '/auth/', text: 'Открыть страницу «Вход»' };

export class ApiError extends Error {
  // original: the service's own text, kept for support but not shown for known texts;
  // link: { href, text } that the message offers (the token page for a refused write).
  // status: the HTTP status of a refused request; serviceText: the {"Error": ...}
  // text that came with it, for pages that show the service's own words.
  constructor(message, original, { link, kind, status, serviceText } = {}) {
    super(message);
    this.name = 'ApiError';
    this.original = original;
    this.link = link;
    this.kind = kind;
    this.status = status;
    this.serviceText = serviceText;
  }
}

function errorOf(text, method = 'GET') {
  if (text === 'unauthorized') {
    return new ApiError(unauthorizedText(Boolean(getToken()), method !== 'GET'), text, { link: AUTH_LINK, kind: 'unauthorized' });
  }
  return new ApiError(translate(text, 'error'), text);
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

// The {"Error": ...} text of a refused request's body, or '' when it has none.
async function errorTextOf(response) {
  try {
    const data = JSON.parse(await response.text());
    return data && typeof data.Error === 'string' ? data.Error : '';
  } catch {
    return '';
  }
}

// A new Idempotency-Key: one per form submission, so that the submission sent
// again after a lost reply is stored once.
export function newIdempotencyKey() {
  if (globalThis.crypto && typeof globalThis.crypto.randomUUID === 'function') return globalThis.crypto.randomUUID();
  const bytes = new Uint8Array(16);
  globalThis.crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Sends one request and returns the parsed reply (null for an empty body).
// Throws ApiError for {"Error": ...} replies, for HTTP failures and for network errors.
// A write with an idempotency key is sent once more, with the same key, when the
// connection failed: the service stores it once whichever attempt reached it.
export async function request(path, { method = 'GET', body, idempotencyKey } = {}) {
  const headers = { Accept: 'application/json' };
  const token = getToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  if (idempotencyKey) headers['Idempotency-Key'] = idempotencyKey;
  const init = { method, headers };
  if (body !== undefined) {
    headers['Content-Type'] = 'application/json';
    init.body = typeof body === 'string' ? body : toJSON(body);
  }
  let response;
  for (let attempt = 0; ; attempt++) {
    try {
      response = await fetch(path, init);
      break;
    } catch (e) {
      if (!idempotencyKey || attempt > 0) throw new ApiError('Сервер недоступен: проверьте соединение', String(e));
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
  // A token that is known but lacks the role.
  if (response.status === 403) {
    throw new ApiError(forbiddenText(method !== 'GET'), 'forbidden', { kind: 'forbidden', status: 403 });
  }
  // A write without a valid token is refused before it touches anything.
  if (response.status === 401) {
    const error = errorOf('unauthorized', method);
    error.status = 401;
    throw error;
  }
  if (!response.ok) {
    throw new ApiError(`Сервер ответил ошибкой ${response.status}: запрос не выполнен`, String(response.status),
      { status: response.status, serviceText: await errorTextOf(response) });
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
    throw errorOf(data.Error, method);
  }
  return data;
}

// A list endpoint: some answer null instead of [] when nothing matches.
export async function list(path) {
  const data = await request(path);
  return Array.isArray(data) ? data : [];
}

// One record by id, or null when the service has no such row (it answers with
// the all-zero record, or an error for some kinds).
export async function fetchOne(resource, id) {
  try {
    const row = await request(`/api/${resource}/${id}`);
    return row && typeof row === 'object' && String(row.ID) === String(id) ? row : null;
  } catch (e) {
    if (e.kind === 'unauthorized') throw e;
    return null;
  }
}

// Create and edit: the reply is {"Result": "..."}; its text is returned as sent.
export async function create(resource, record) {
  const reply = await request(`/api/${resource}/`, { method: 'POST', body: record, idempotencyKey: newIdempotencyKey() });
  return reply && typeof reply.Result === 'string' ? reply.Result : '';
}

export async function update(resource, record) {
  const reply = await request(`/api/${resource}/`, { method: 'PATCH', body: record, idempotencyKey: newIdempotencyKey() });
  return reply && typeof reply.Result === 'string' ? reply.Result : '';
}
