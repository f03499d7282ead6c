import { describe, expect, it } from 'vitest';
import { BUILT_SETTINGS_PANELS } from '@/core/app/routes/builtScreens';
import { embeddedPanelIds, hostedPanelIds, settingsSections } from './settingsSections';

describe('the settings panels the areas register', () => {
  it('are all declared as hosted in the settings index, or as embedded in a section of the page', () => {
    const hosted = new Set([...hostedPanelIds, ...embeddedPanelIds]);
    expect(Object.keys(BUILT_SETTINGS_PANELS).filter((id) => !hosted.has(id))).toEqual([]);
  });

  it('include the backup panel, which both the administrator and the teacher see', () => {
    expect(Object.keys(BUILT_SETTINGS_PANELS)).toContain('backupRestore');
  });

  it('leave every index id once', () => {
    const ids = settingsSections.map((s) => s.id);
    expect(new Set(ids).size).toBe(ids.length);
  });
});
