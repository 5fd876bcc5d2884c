// Requests to the kept timetable's routes (/api/schedule/versions…, /api/schedule/published).
// Unlike api.js, a refusal that carries a body the page acts on (409 with the
// conflicts of an edit or the reason a publication was refused, 400 naming the
// bad value) comes back as a value { status, body }; only what no page can act
// on is thrown: the network, a refused token (401), an unreadable reply.
import { ApiError, AUTH_LINK, getToken, newIdempotencyKey, toJSON } from './api.js';
import { forbiddenText, unauthorizedText } from './texts.js';

export const VERSIONS = '/api/schedule/versions';
export const PUBLISHED = '/api/schedule/published';

// While every generator is at work the service answers 503 with Retry-After:
// a request that generates (a new version, a re-plan) is sent again after the
// wait it names, for up to a minute; `onWait(seconds)` tells the page.
const BUSY_WAIT_LIMIT_MS = 60000;

export async function call(path, { method = 'GET', body, onWait } = {}) {
  const headers = { Accept: 'application/json' };
  const token = getToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  // One key per submission: a write sent again after a busy wait is stored once.
  if (method !== 'GET') headers['Idempotency-Key'] = newIdempotencyKey();
  const init = { method, headers };
  if (body !== undefined) {
    headers['Content-Type'] = 'application/json';
    init.body = toJSON(body);
  }
  const started = Date.now();
  let response;
  for (;;) {
    try {
      response = await fetch(path, init);
    } catch (e) {
      throw new ApiError('Сервер недоступен: проверьте соединение', String(e));
    }
    if (response.status !== 503 || Date.now() - started > BUSY_WAIT_LIMIT_MS) break;
    const seconds = Math.min(Math.max(Number(response.headers.get('Retry-After')) || 2, 1), 10);
    if (onWait) onWait(seconds);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  }
  // A token that is known but lacks the role (publishing is an admin's).
  if (response.status === 403) {
    throw new ApiError(forbiddenText(method !== 'GET'), 'forbidden', { kind: 'forbidden', status: 403 });
  }
  if (response.status === 401) {
    throw new ApiError(unauthorizedText(Boolean(token), method !== 'GET'), 'unauthorized',
      { link: AUTH_LINK, kind: 'unauthorized', status: 401 });
  }
  const text = await response.text();
  let data = null;
  if (text.trim() !== '') {
    try {
      data = JSON.parse(text);
    } catch {
      // An unknown path is answered with the site's not-found page, not JSON.
      if (response.status === 404) return { status: 404, body: null };
      throw new ApiError(`Сервер прислал ответ, который не удалось прочитать (статус ${response.status})`, text.slice(0, 200),
        { status: response.status });
    }
  }
  return { status: response.status, body: data };
}

// The service's own words of a refusal, or '' when it sent none.
export const errorText = (reply) => (reply && reply.body && typeof reply.body.Error === 'string' ? reply.body.Error : '');

// A reply that is none of those the caller expects, said in Russian with the service's words.
export function unexpected(what, reply) {
  const said = errorText(reply);
  if (reply.status === 404) return new ApiError(`${what}: версия не найдена${said ? ` (${said})` : ''}`, said, { status: 404 });
  return new ApiError(`${what}: сервер ответил ${reply.status}${said ? ` — «${said}»` : ''}`, said,
    { status: reply.status, serviceText: said });
}

// The kept versions, newest first; null when the service keeps none (no such route).
export async function listVersions() {
  const reply = await call(`${VERSIONS}`);
  if (reply.status === 404) return null;
  if (reply.status !== 200 || !Array.isArray(reply.body)) throw unexpected('Список версий не получен', reply);
  return reply.body;
}

export async function getVersion(id) {
  const reply = await call(`${VERSIONS}/${encodeURIComponent(id)}`);
  if (reply.status !== 200 || !reply.body || typeof reply.body !== 'object') throw unexpected(`Версия №${id} не открыта`, reply);
  return reply.body;
}

export async function getDiff(from, to) {
  const reply = await call(`${VERSIONS}/${encodeURIComponent(from)}/diff/${encodeURIComponent(to)}`);
  if (reply.status !== 200 || !reply.body || typeof reply.body !== 'object') throw unexpected(`Версии №${from} и №${to} не сравнены`, reply);
  return reply.body;
}

// The published timetable (the version with TermStart, PublishedAt, PublishedBy), or null when none is.
// The list says first whether any version is published, so a college that has
// published nothing is not asked for a timetable it does not have (a 404 the
// browser would log as a failed load on every card).
export async function getPublished() {
  const kept = await listVersions();
  if (!kept || !kept.some((v) => v && v.Published === true)) return null;
  const reply = await call(PUBLISHED);
  if (reply.status === 404) return null;
  if (reply.status !== 200 || !reply.body || typeof reply.body !== 'object') throw unexpected('Опубликованное расписание не получено', reply);
  return reply.body;
}
