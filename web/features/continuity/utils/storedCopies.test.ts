import { afterEach, describe, expect, it, vi } from 'vitest';
import { memoryStorage } from '@/testing/memoryStorage';
import { readStoredAccess, readStoredTemplate, storeTemplate } from './storedCopies';
import { buildChecklist } from './incidentActions';
import { CONTINUITY_CHECKLISTS } from '@qen/contract';

afterEach(() => vi.unstubAllGlobals());

describe('the stored template and access', () => {
  it.each([
    ['text that is not JSON', '{not json'],
    ['a list of the wrong things', '[{"kind":"WIFI","items":[]}]'],
    ['an object', '{"INTERNET":[]}'],
    ['items without keys', '[{"kind":"INTERNET","label":"No internet","items":[{"label":"x"}]}]'],
  ])('ignores %s, so the built-in steps are used', (_case, text) => {
    vi.stubGlobal('localStorage', memoryStorage({ 'continuity:template:s1': text }));
    const template = readStoredTemplate('s1');
    expect(template).toBeNull();
    expect(buildChecklist(['INTERNET'], template).map((i) => i.key)).toEqual(
      CONTINUITY_CHECKLISTS.INTERNET.map((s) => s.key),
    );
  });

  it('reads back what it stored, per school', () => {
    vi.stubGlobal('localStorage', memoryStorage({ 'continuity:access:staff': '{"canManage":true}' }));
    const template = [{ kind: 'POWER' as const, label: 'Power cut', items: [] }];
    storeTemplate('s1', template);
    expect(readStoredTemplate('s1')).toEqual(template);
    expect(readStoredTemplate('s2')).toBeNull();
    expect(readStoredAccess('staff')).toEqual({ canManage: true, isAdmin: false });
  });
});
