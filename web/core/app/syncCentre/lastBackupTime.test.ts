// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { lastBackupTime } from './lastBackupTime';

const SCHOOL_ID = 'a'.repeat(24);
const KEY = `mirevald:lastRotatingBackupAt:mirevald-admin-${SCHOOL_ID}`;
const AT = Date.parse('2026-03-01T08:00:00.000Z');

beforeEach(() => localStorage.clear());

describe('lastBackupTime', () => {
  it.each([
    ['no one is signed in', {}, false, null],
    ["the user's own key", { [KEY]: String(AT) }, true, '2026-03-01T08:00:00.000Z'],
    ['the older shared key', { 'mirevald:lastRotatingBackupAt': String(AT) }, true, '2026-03-01T08:00:00.000Z'],
    ['a zero time', { [KEY]: '0' }, true, null],
    ['text that is not a time', { [KEY]: 'soon' }, true, null],
  ])('%s', (_label, stored: Record<string, string>, signedIn, expected) => {
    if (signedIn) localStorage.setItem('auth', JSON.stringify({ id: SCHOOL_ID, name: 'Demo', type: 'admin' }));
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    expect(lastBackupTime()).toBe(expected);
  });
});
