/**
 * Keeps the bearer token alive: one timer for the whole page renews it at 80 %
 * of its lifetime (never sooner than 10 s) and retries a failed renewal after
 * 5 minutes. A stop wins over a renewal still in flight.
 */
import type { DocumentNode } from 'graphql';
import { DB } from '@/core/data/DB';
import { writeToken } from './authSession';
import { refreshOperationOf } from './loginDocuments';
import type { Role } from './loginRoles';
import { parseExpiresIn } from './tokenLifetime';
import { errorText } from '@/core/data/errors';

export const MIN_REFRESH_DELAY_MS = 10_000;
export const REFRESH_RETRY_MS = 300_000;

/** What the refresh needs of the GraphQL client. */
export interface MutationClient {
  mutate(options: { mutation: DocumentNode; fetchPolicy?: 'no-cache'; variables?: Record<string, unknown> }): Promise<{
    data?: unknown;
  }>;
}

let client: MutationClient | null = null;
let role: Role | string = 'admin';
let timer: ReturnType<typeof setTimeout> | null = null;
// Bumped by every start and stop, so an answer that arrives afterwards schedules nothing.
let generation = 0;

function schedule(delayMs: number, run: number): void {
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => {
    timer = null;
    void refreshNow(run);
  }, delayMs);
}

/** How long to wait before renewing a token of this lifetime. */
export function refreshDelayOf(expiresIn: unknown): number {
  return Math.max(0.8 * parseExpiresIn(expiresIn), MIN_REFRESH_DELAY_MS);
}

async function refreshNow(run: number): Promise<void> {
  const kept = client;
  if (!kept || run !== generation) return;
  const { document, field } = refreshOperationOf(role);
  try {
    const { data } = await kept.mutate({ mutation: document, fetchPolicy: 'no-cache' });
    const answer = (data as Record<string, { token?: unknown; expiresIn?: unknown } | null | undefined> | undefined)?.[
      field
    ];
    if (run !== generation) return;
    if (typeof answer?.token !== 'string' || answer.token === '') {
      console.warn('[TokenRefresh] Server returned no token — stopping refresh');
      return;
    }
    writeToken(answer.token);
    await DB.setToken(answer.token);
    if (run !== generation) return;
    schedule(refreshDelayOf(answer.expiresIn), run);
  } catch (error) {
    if (run !== generation) return;
    console.warn('[TokenRefresh] Refresh failed, retrying in 5 min:', errorText(error));
    schedule(REFRESH_RETRY_MS, run);
  }
}

/** Keeps the client and role and schedules the first renewal from the token's `expiresIn`. */
export function startTokenRefresh(apolloClient: MutationClient, forRole: Role | string, expiresIn: unknown): void {
  client = apolloClient;
  role = forRole;
  generation++;
  schedule(refreshDelayOf(expiresIn), generation);
}

/**
 * Takes a token the server handed over outside a refresh (a password change ends every other
 * session and answers a new token): keeps it, sealed, as the session's token, and renews from
 * its lifetime when renewals are running.
 */
export async function adoptToken(token: string, expiresIn: unknown): Promise<void> {
  writeToken(token);
  await DB.setToken(token);
  if (client) {
    generation++;
    schedule(refreshDelayOf(expiresIn), generation);
  }
}

/** Cancels the pending renewal; a renewal in flight finishes without scheduling another. */
export function stopTokenRefresh(): void {
  generation++;
  if (timer !== null) clearTimeout(timer);
  timer = null;
}
