/**
 * The key material of the signed-in session: the password bytes, the user id,
 * the key-encryption key, the derivation in progress, and the idle lock that
 * drops the key after a quiet period.
 */
import { deriveKeyEncryptionKey } from './sealing';

export const IDLE_LOCK_MS = 900_000;
export const DB_LOCKED_MESSAGE = '[DB] Session locked due to inactivity — call DB.deriveKey() to unlock';

/** Reads and writes of encrypted stores while no key is in memory. Callers branch on `code`. */
export class DatabaseLockedError extends Error {
  readonly code = 'DB_LOCKED';

  constructor() {
    super(DB_LOCKED_MESSAGE);
    this.name = 'DatabaseLockedError';
  }
}

/** The one lock error every locked read or write fails with. */
export const DB_LOCKED_ERROR = new DatabaseLockedError();

function utf8Bytes(text: string): Uint8Array<ArrayBuffer> {
  return new Uint8Array(new TextEncoder().encode(text));
}

export type LockListener = (locked: boolean) => void;

export class KeyRing {
  private password: Uint8Array<ArrayBuffer> | null = null;
  private currentUserId: string | null = null;
  private kek: CryptoKey | null = null;
  private deriving: Promise<unknown> | null = null;
  private derivationMark: object | null = null;
  private idleTimer: ReturnType<typeof setTimeout> | null = null;
  private readonly listeners = new Set<LockListener>();
  private unconfirmed = false;
  /** Called when the idle lock drops the key (the read cache is emptied there). */
  onIdleLock: () => void = () => {};

  /** Keeps the password's UTF-8 bytes (bytes are kept as given). */
  setPassword(password: string | Uint8Array): void {
    const bytes = typeof password === 'string' ? utf8Bytes(password) : new Uint8Array(password);
    if (bytes.length === 0) throw new Error('Password required');
    this.password?.fill(0);
    this.password = bytes;
  }

  get userId(): string | null {
    return this.currentUserId;
  }

  get key(): CryptoKey | null {
    return this.kek;
  }

  isLocked(): boolean {
    return this.kek === null;
  }

  isKeyPending(): boolean {
    return this.deriving !== null;
  }

  /**
   * True between a derivation and `confirmUnlocked`: the password is not yet
   * known to be right, so a row that fails to open says nothing about the row.
   */
  get awaitingConfirmation(): boolean {
    return this.unconfirmed;
  }

  /**
   * Derives the key from the kept password. Rejects when the derivation
   * fails; the marker is cleared either way. The password bytes are zeroed
   * once the key exists: nothing needs them again until the next unlock.
   * A derivation overtaken by the session's end or by a newer derivation
   * leaves the key alone: a derivation is slow, and one begun before a
   * sign-out could otherwise put the last session's key under the next one.
   */
  async deriveKey(userId: string, salt: () => Promise<Uint8Array<ArrayBuffer>>, version: () => number): Promise<true> {
    if (!this.password) throw new Error('Password not set');
    if (typeof userId !== 'string' || userId.length === 0) throw new Error('UserId required');
    const kept = this.password;
    // A copy, so a second derivation started meanwhile still sees the bytes.
    const password = kept.slice();
    this.currentUserId = userId;
    // Each derivation's own mark: the key is installed only while it is still the latest.
    const mark = {};
    this.derivationMark = mark;
    const work = (async () => {
      try {
        const key = await deriveKeyEncryptionKey(password, await salt(), version(), userId);
        if (this.derivationMark !== mark) return;
        this.kek = key;
        this.unconfirmed = true;
        this.restartIdle();
        kept.fill(0);
        if (this.password === kept) this.password = null;
      } finally {
        password.fill(0);
      }
    })();
    this.deriving = work;
    try {
      await work;
    } finally {
      if (this.deriving === work) this.deriving = null;
    }
    return true;
  }

  /** Derives a key for another password without touching the session (key rotation). */
  async deriveFor(
    password: string | Uint8Array,
    userId: string,
    salt: Uint8Array<ArrayBuffer>,
    version: number,
  ): Promise<CryptoKey> {
    const bytes = typeof password === 'string' ? utf8Bytes(password) : new Uint8Array(password);
    try {
      return await deriveKeyEncryptionKey(bytes, salt, version, userId);
    } finally {
      bytes.fill(0);
    }
  }

  /** Puts a rotated key in place of the current one. */
  adoptRotatedKey(key: CryptoKey, userId: string): void {
    this.kek = key;
    this.currentUserId = userId;
    this.password?.fill(0);
    this.password = null;
    this.restartIdle();
  }

  /** Waits for a derivation in progress, then gives the key or fails with the lock error. */
  async requireKey(): Promise<CryptoKey> {
    if (this.deriving) await this.deriving.catch(() => {});
    if (!this.kek) throw DB_LOCKED_ERROR;
    return this.kek;
  }

  /** Waits for a derivation in progress and gives the key or null; never fails. */
  async currentKey(): Promise<CryptoKey | null> {
    if (this.deriving) await this.deriving.catch(() => {});
    return this.kek;
  }

  /** Restarts the idle period when a key is in memory. */
  touch(): void {
    if (this.kek) this.restartIdle();
  }

  private restartIdle(): void {
    if (this.idleTimer !== null) clearTimeout(this.idleTimer);
    this.idleTimer = setTimeout(() => this.lockForIdleness(), IDLE_LOCK_MS);
  }

  private stopIdle(): void {
    if (this.idleTimer !== null) clearTimeout(this.idleTimer);
    this.idleTimer = null;
  }

  /** Locks at once, as the idle timeout would (the user asked); nothing happens without a key. */
  lockNow(): void {
    if (!this.kek) return;
    this.stopIdle();
    this.dropKey();
  }

  private lockForIdleness(): void {
    this.idleTimer = null;
    console.info('[DB] Idle timeout — clearing KEK from memory');
    this.dropKey();
  }

  private dropKey(): void {
    this.kek = null;
    // The lock screen asks for the password again and sets it anew.
    this.password?.fill(0);
    this.password = null;
    this.onIdleLock();
    this.tell(true);
  }

  confirmUnlocked(): void {
    this.unconfirmed = false;
    this.tell(false);
  }

  onLockChange(listener: LockListener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private tell(locked: boolean): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(locked);
      } catch (error) {
        console.error('[DB] onLockChange listener threw:', error);
      }
    }
  }

  clearDerivedKey(): void {
    this.kek = null;
  }

  /** Forgets everything; the password bytes are overwritten first. Listeners are not told. */
  clearSession(): void {
    this.stopIdle();
    this.kek = null;
    this.deriving = null;
    this.derivationMark = null;
    this.currentUserId = null;
    this.unconfirmed = false;
    this.password?.fill(0);
    this.password = null;
  }

  /** The kept password bytes (tests check they are zeroed). */
  _passwordBytes(): Uint8Array | null {
    return this.password;
  }
}
