import { describe, expect, it } from 'vitest';
import { isBackgroundOperation, ReachabilityTracker } from './reachability';
import { isSavingExempt, SavingCounter } from './savingCounter';
import { ServerClock } from './serverClock';
import { signInPathOf } from './sessionExpiry';
import { graphqlWsUrl } from './serverSettings';

describe('background operations', () => {
  it.each([
    ['GetAnnouncementChanges', true],
    ['SyncAnnouncement', true],
    ['Synchronise', false],
    ['MarkNotificationRead', true],
    ['RefreshToken', true],
    ['MyStaffPermissions', true],
    ['login', true],
    ['teacherLogin', true],
    ['staffLogin', true],
    ['StaffLogin', true],
    ['', true],
    [undefined, true],
    ['GetAnnouncements', false],
    ['CreateAnnouncement', false],
  ])('%s → %s', (name, expected) => {
    expect(isBackgroundOperation(name)).toBe(expected);
  });
});

describe('saving exemptions', () => {
  it.each<[string | undefined, object, boolean]>([
    ['SyncAnnouncement', {}, true],
    ['teacherLogin', {}, true],
    ['RefreshToken', {}, true],
    ['adminSignup', {}, true],
    ['verifySignupEmail', {}, true],
    ['AcquireWeekLock', {}, true],
    ['CreateAnnouncement', {}, false],
    ['CreateAnnouncement', { background: true }, true],
    [undefined, {}, false],
  ])('%s with %o → %s', (name, context, expected) => {
    expect(isSavingExempt(name, context)).toBe(expected);
  });

  it('ends a counted save once, however often its end is reported', () => {
    const counter = new SavingCounter();
    const seen: number[] = [];
    counter.onSavingChange((n) => seen.push(n));
    const done = counter.beginSaving('CreateAnnouncement');
    done();
    done();
    done();
    expect(seen).toEqual([1, 0]);
    counter.beginSaving('SyncAnnouncement')();
    expect(counter.getSavingCount()).toBe(0);
  });
});

describe('reachability tracker', () => {
  it('tells listeners once for two failures on the same page, and survives a listener that throws', () => {
    const tracker = new ReachabilityTracker(() => '/admin/fees');
    const seen: Array<string | null> = [];
    tracker.onUnreachableChange(() => {
      throw new Error('broken notice');
    });
    tracker.onUnreachableChange((path) => seen.push(path));
    tracker.markPageUnreachable('GetFees');
    tracker.markPageUnreachable('GetFees');
    tracker.clearUnreachable();
    tracker.clearUnreachable();
    expect(seen).toEqual(['/admin/fees', null]);
  });
});

describe('server clock', () => {
  const at = (ms: number) => new Date(1_700_000_000_000 + ms).toUTCString();
  it.each([
    ['119,999 ms ahead is noise', 119_000, 0],
    ['two minutes ahead counts', 120_000, 120_000],
    ['two minutes behind counts', -120_000, -120_000],
  ])('%s', (_name, skew, expected) => {
    const clock = new ServerClock(() => 1_700_000_000_000);
    clock.record(at(skew));
    expect(clock.offsetMs).toBe(expected);
  });

  it.each([[null], ['not a date']])('keeps the last offset for a header of %s', (header) => {
    const clock = new ServerClock(() => 1_700_000_000_000);
    clock.record(at(180_000));
    clock.record(header);
    expect(clock.offsetMs).toBe(180_000);
  });
});

describe('session expiry target', () => {
  it.each([
    ['{"id":"t","type":"teacher"}', '/login/teacher'],
    ['{"type":"non-teaching-staff"}', '/login/non-teaching-staff'],
    ['{not json', '/login'],
    ['null', '/login'],
    [null, '/login'],
  ])('auth %s → %s', (auth, path) => {
    expect(signInPathOf(auth)).toBe(path);
  });
});

it.each([
  ['http://127.0.0.1:4000', 'ws://127.0.0.1:4000/graphql'],
  ['https://school.example/', 'wss://school.example/graphql'],
])('the WebSocket address of %s is %s', (base, url) => {
  expect(graphqlWsUrl(base)).toBe(url);
});
