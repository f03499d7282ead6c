import { describe, expect, it } from 'vitest';
import { KeyRing } from './keyRing';

/** A salt the test hands over when it chooses, so a derivation can be overtaken while it waits. */
function heldSalt() {
  let release: (salt: Uint8Array<ArrayBuffer>) => void = () => {};
  const salt = new Promise<Uint8Array<ArrayBuffer>>((resolve) => (release = resolve));
  return { salt: () => salt, release: () => release(new Uint8Array(16).fill(7)) };
}

const readySalt = () => Promise.resolve(new Uint8Array(16).fill(9));

describe('a derivation overtaken before it ends', () => {
  it('leaves no key once the session it began in has ended', async () => {
    const ring = new KeyRing();
    ring.setPassword('last user');
    const held = heldSalt();
    const derivation = ring.deriveKey('user-1', held.salt, () => 1);
    ring.clearSession();
    held.release();
    await derivation;
    expect(ring.key).toBeNull();
    expect(ring.isLocked()).toBe(true);
  });

  it('does not replace the key of a newer derivation that ended first', async () => {
    const ring = new KeyRing();
    ring.setPassword('first password');
    const held = heldSalt();
    const older = ring.deriveKey('user-1', held.salt, () => 1);
    ring.setPassword('second password');
    await ring.deriveKey('user-1', readySalt, () => 1);
    const newer = ring.key;
    expect(newer).not.toBeNull();
    held.release();
    await older;
    expect(ring.key).toBe(newer);
  });
});
