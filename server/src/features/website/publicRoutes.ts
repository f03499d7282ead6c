import type { IncomingMessage, ServerResponse } from 'node:http';
import { RateLimiterMemory, RateLimiterRes } from 'rate-limiter-flexible';
import { GraphQLError } from 'graphql';
import type { Services } from '../../graphql/context.js';
import { InputRefused, plainCopy } from '../../graphql/plainInput.js';
import { sendJson } from '../../transport/body.js';
import type { HttpPlugin } from '../../transport/plugins/types.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { checkResult } from './resultCheck.js';
import { createSubmission } from './siteSubmissions.js';
import { SCHOOL_WEBSITES } from './websiteRecords.js';

/** Where the public site's forms post: this path, then the site's address on the hosting service. */
export const FORMS_PATH = '/website-forms/';
/** The public "Check result" page's check. */
export const RESULTS_PATH = '/results';

/** A form or a check is a few fields; anything larger is refused unread. */
const MAX_PUBLIC_BODY = 16 * 1024;

/**
 * Bounds of the public routes, per client address: enough for a family behind one address (or a
 * school's office typing in applications), too few to flood an inbox or try PINs at scale. Wrong
 * PINs (and student IDs a card cannot open) are also counted per serial, so spreading guesses over
 * addresses does not help either.
 */
const LIMITS = {
  forms: { points: 60, duration: 10 * 60 },
  wrongPinsByClient: { points: 20, duration: 15 * 60, blockDuration: 15 * 60 },
  wrongPinsBySerial: { points: 10, duration: 60 * 60, blockDuration: 60 * 60 },
} as const;

const refuse = (res: ServerResponse, status: number, code: string, message: string) =>
  sendJson(res, status, { error: message, code });

/** The JSON body of at most 16 KiB as prototype-free data; on failure it has answered and returns undefined. */
async function smallJsonBody(req: IncomingMessage, res: ServerResponse): Promise<Record<string, unknown> | undefined> {
  if (Number(req.headers['content-length'] ?? 0) > MAX_PUBLIC_BODY) {
    refuse(res, 413, 'PAYLOAD_TOO_LARGE', 'The form is too large.');
    req.resume();
    return undefined;
  }
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_PUBLIC_BODY) {
      refuse(res, 413, 'PAYLOAD_TOO_LARGE', 'The form is too large.');
      req.destroy();
      return undefined;
    }
    chunks.push(chunk as Buffer);
  }
  try {
    const parsed = plainCopy(JSON.parse(Buffer.concat(chunks).toString('utf8')), 'the form');
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) return parsed as Record<string, unknown>;
  } catch (err) {
    if (!(err instanceof SyntaxError) && !(err instanceof InputRefused)) throw err;
  }
  refuse(res, 400, 'BAD_REQUEST', 'Send the form as a JSON object.');
  return undefined;
}

const tooMany = (res: ServerResponse, msBeforeNext: number) => {
  res.setHeader('Retry-After', String(Math.max(1, Math.ceil(msBeforeNext / 1000))));
  refuse(res, 429, 'TOO_MANY_REQUESTS', 'Too many tries. Please wait a while and try again.');
};

/** Takes one point of `limiter` for `key`; false (and a 429 answered) when none is left. */
async function spend(limiter: RateLimiterMemory, key: string, res: ServerResponse): Promise<boolean> {
  try {
    await limiter.consume(key);
    return true;
  } catch (err) {
    if (!(err instanceof RateLimiterRes)) throw err;
    tooMany(res, err.msBeforeNext);
    return false;
  }
}

/** Whether `key` has used up `limiter` (a 429 then answered), without spending a point. */
async function blocked(limiter: RateLimiterMemory, key: string, res: ServerResponse): Promise<boolean> {
  const state = await limiter.get(key);
  if (!state || state.remainingPoints > 0) return false;
  tooMany(res, state.msBeforeNext);
  return true;
}

const schoolOfSite = (services: Services, subdomain: string): string | null => {
  if (!/^[a-z0-9-]{1,63}$/.test(subdomain)) return null;
  const row = services.storage.db
    .prepare(`SELECT id FROM records WHERE collection = ? AND json_extract(data, '$.subdomain') = ? LIMIT 1`)
    .get(SCHOOL_WEBSITES, subdomain) as { id: string } | undefined;
  return row?.id ?? null;
};

const textOf = (value: unknown, max: number) => (typeof value === 'string' && value.length <= max ? value : null);

/**
 * The public site's two doors into the stand-in, with no sign-in (the real site calls them from
 * its pages): POST /website-forms/<site address> stores an admission application or a contact
 * message in the school's inbox, and POST /results checks a result card and opens a result.
 */
export function websitePublicPlugin(services: Services): HttpPlugin {
  const forms = new RateLimiterMemory(LIMITS.forms);
  const wrongByClient = new RateLimiterMemory(LIMITS.wrongPinsByClient);
  const wrongBySerial = new RateLimiterMemory(LIMITS.wrongPinsBySerial);

  async function postForm(req: IncomingMessage, res: ServerResponse, subdomain: string) {
    const client = req.socket.remoteAddress ?? 'unknown';
    if (!(await spend(forms, client, res))) return;
    const schoolId = schoolOfSite(services, subdomain);
    if (!schoolId) return refuse(res, 404, 'NOT_FOUND', 'There is no website at this address.');
    const body = await smallJsonBody(req, res);
    if (!body) return;
    try {
      const saved = createSubmission(services.storage, schoolId, body);
      sendJson(res, 201, { id: saved.id, status: saved.status });
    } catch (err) {
      if (!(err instanceof GraphQLError)) throw err;
      refuse(res, 400, 'BAD_USER_INPUT', err.message);
    }
  }

  async function postCheck(req: IncomingMessage, res: ServerResponse) {
    const client = req.socket.remoteAddress ?? 'unknown';
    if (await blocked(wrongByClient, client, res)) return;
    const body = await smallJsonBody(req, res);
    if (!body) return;
    const studentId = textOf(body.studentId, 40);
    const serial = textOf(body.serial, 40);
    const pin = textOf(body.pin, 40);
    const termId = body.termId === undefined || body.termId === null ? null : textOf(body.termId, 64);
    if (!studentId?.trim() || !serial?.trim() || !pin?.trim() || (termId === null && body.termId != null)) {
      return refuse(res, 400, 'BAD_REQUEST', 'Enter the student ID, the serial number and the PIN.');
    }
    const serialKey = serial.trim().toUpperCase();
    // Each check is counted before its PIN is hashed, so checks sent together cannot all slip under
    // the limit while the first ones are still hashing; one that was not a guess gets its point back.
    if (!(await spend(wrongByClient, client, res))) return;
    if (!(await spend(wrongBySerial, serialKey, res))) return void (await wrongByClient.reward(client));
    const answer = await checkResult(services.storage, { studentId, serial, pin, termId }, schoolNow(services));
    if (answer.ok || !answer.counted) {
      await Promise.all([wrongByClient.reward(client), wrongBySerial.reward(serialKey)]);
    }
    if (answer.ok) {
      const { ok: _ok, ...opened } = answer;
      return sendJson(res, 200, opened);
    }
    refuse(res, answer.status, answer.code, answer.message);
  }

  return {
    name: 'website-public',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (path === RESULTS_PATH) {
        if (req.method !== 'POST') return refuse(res, 405, 'BAD_REQUEST', 'Post the student ID, serial and PIN.');
        return postCheck(req, res);
      }
      if (path.startsWith(FORMS_PATH)) {
        if (req.method !== 'POST') return refuse(res, 405, 'BAD_REQUEST', 'Post the form.');
        return postForm(req, res, path.slice(FORMS_PATH.length).toLowerCase());
      }
      return next();
    },
  };
}
