import { RateLimiterMemory, RateLimiterRes } from 'rate-limiter-flexible';
import { coded } from '../graphql/errors.js';

/** The school's lockout policy, or the defaults its settings page shows. */
export interface LockoutPolicy {
  maxAttempts: number;
  lockoutMinutes: number;
}

export const DEFAULT_LOCKOUT: LockoutPolicy = { maxAttempts: 5, lockoutMinutes: 15 };

/**
 * Failed sign-ins one client address may make across all accounts before it waits: enough for a
 * school's staff behind one address, too few to try passwords at scale.
 */
const CLIENT_POLICY: LockoutPolicy = { maxAttempts: 30, lockoutMinutes: 15 };

/**
 * Join codes one client address may try without finding a school: a mistyped code or two, not a
 * walk through the codes.
 */
const JOIN_CODE_POLICY: LockoutPolicy = { maxAttempts: 20, lockoutMinutes: 15 };

/**
 * School and staff sign-ups one client address may make in an hour: a school's staff signing up
 * from one network on the first day, not a flood of accounts.
 */
const SIGNUP_POLICY: LockoutPolicy = { maxAttempts: 30, lockoutMinutes: 60 };

/** The school's `securitySettings` read as a policy; values missing or out of range fall back to the defaults. */
export function lockoutPolicyOf(securitySettings: unknown): LockoutPolicy {
  const s = (securitySettings ?? {}) as { maxLoginAttempts?: unknown; lockoutDurationMinutes?: unknown };
  const whole = (n: unknown, max: number) =>
    Number.isInteger(n) && (n as number) >= 1 && (n as number) <= max ? (n as number) : null;
  return {
    maxAttempts: whole(s.maxLoginAttempts, 1000) ?? DEFAULT_LOCKOUT.maxAttempts,
    lockoutMinutes: whole(s.lockoutDurationMinutes, 7 * 24 * 60) ?? DEFAULT_LOCKOUT.lockoutMinutes,
  };
}

/** "in 3 minutes", "in 40 seconds": when the caller may try again. */
function waitText(ms: number): string {
  const seconds = Math.max(1, Math.ceil(ms / 1000));
  if (seconds < 60) return `in ${seconds} second${seconds === 1 ? '' : 's'}`;
  const minutes = Math.ceil(seconds / 60);
  return `in ${minutes} minute${minutes === 1 ? '' : 's'}`;
}

/**
 * The sign-in throttle: failed attempts counted per account (the school's `maxLoginAttempts`,
 * then a lockout of `lockoutDurationMinutes`) and per client address, whatever the transport or
 * the number of aliases in a request. An attempt is counted before its password is checked, so
 * concurrent requests cannot slip past the limit; a success clears the account's count and gives
 * the client its attempt back.
 */
export class SignInThrottle {
  private readonly accounts = new Map<string, RateLimiterMemory>();
  private clients = this.limiter(CLIENT_POLICY);
  private joinCodes = this.limiter(JOIN_CODE_POLICY);
  private signups = this.limiter(SIGNUP_POLICY);

  private limiter(policy: LockoutPolicy): RateLimiterMemory {
    const seconds = policy.lockoutMinutes * 60;
    return new RateLimiterMemory({ points: policy.maxAttempts, duration: seconds, blockDuration: seconds });
  }

  private accountLimiter(policy: LockoutPolicy): RateLimiterMemory {
    const key = `${policy.maxAttempts}/${policy.lockoutMinutes}`;
    let limiter = this.accounts.get(key);
    if (!limiter) this.accounts.set(key, (limiter = this.limiter(policy)));
    return limiter;
  }

  /**
   * Counts one attempt of `account` from `client`; throws TOO_MANY_REQUESTS, saying when to try
   * again, when either is over its limit.
   */
  async admit(account: string, client: string | null, policy: LockoutPolicy): Promise<void> {
    try {
      if (client) await this.clients.consume(client);
      await this.accountLimiter(policy).consume(account);
    } catch (err) {
      if (!(err instanceof RateLimiterRes)) throw err;
      throw coded('TOO_MANY_REQUESTS', `Too many failed sign-in attempts. Try again ${waitText(err.msBeforeNext)}.`, {
        retryAfterSeconds: Math.ceil(err.msBeforeNext / 1000),
      });
    }
  }

  /** A correct password: the account starts afresh and the client's attempt is given back. */
  async succeeded(account: string, client: string | null, policy: LockoutPolicy): Promise<void> {
    await this.accountLimiter(policy).delete(account);
    if (client) await this.clients.reward(client);
  }

  /**
   * Counts one join code tried by `client`, before it is looked up; throws TOO_MANY_REQUESTS when
   * the client has tried too many that found nothing. `joinCodeFound` gives a found one back.
   */
  async admitJoinCode(client: string | null): Promise<void> {
    if (client) await consumeOrRefuse(this.joinCodes, client, 'Too many join codes tried');
  }

  /** A join code that named a school: the client's try is given back. */
  async joinCodeFound(client: string | null): Promise<void> {
    if (client) await this.joinCodes.reward(client);
  }

  /** Counts one school or staff sign-up from `client`; throws TOO_MANY_REQUESTS past the hour's limit. */
  async admitSignup(client: string | null): Promise<void> {
    if (client) await consumeOrRefuse(this.signups, client, 'Too many sign-ups from this address');
  }

  /** Forgets every count (the test controls' reset). */
  reset(): void {
    this.accounts.clear();
    this.clients = this.limiter(CLIENT_POLICY);
    this.joinCodes = this.limiter(JOIN_CODE_POLICY);
    this.signups = this.limiter(SIGNUP_POLICY);
  }
}

/** Takes one point of `limiter` for `key`, or throws TOO_MANY_REQUESTS: `what`, and when to try again. */
async function consumeOrRefuse(limiter: RateLimiterMemory, key: string, what: string): Promise<void> {
  try {
    await limiter.consume(key);
  } catch (err) {
    if (!(err instanceof RateLimiterRes)) throw err;
    throw coded('TOO_MANY_REQUESTS', `${what}. Try again ${waitText(err.msBeforeNext)}.`, {
      retryAfterSeconds: Math.ceil(err.msBeforeNext / 1000),
    });
  }
}
