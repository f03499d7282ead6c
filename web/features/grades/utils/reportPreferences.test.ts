import { describe, expect, it } from 'vitest';
import {
  renameLegacyRemarkKeys,
  reportPreferencesToSave,
  reportSettingsFrom,
  stripTypenames,
  type ReportSettingsValues,
} from './reportPreferences';

describe('stripTypenames', () => {
  it('removes __typename at every depth, lists included, and leaves the value as it was', () => {
    const value = {
      __typename: 'School_reportPreferences',
      gradeSystem: [['70 - 100', 'A', 'Excellent']],
      reportCardSettings: { __typename: 'X', style: 'MODERN', nested: [{ __typename: 'Y', a: 1 }, null, 'text'] },
      list: [{ __typename: 'Z', deep: { __typename: 'W', b: false } }],
    };
    const copy = JSON.parse(JSON.stringify(value));
    expect(stripTypenames(value)).toEqual({
      gradeSystem: [['70 - 100', 'A', 'Excellent']],
      reportCardSettings: { style: 'MODERN', nested: [{ a: 1 }, null, 'text'] },
      list: [{ deep: { b: false } }],
    });
    expect(value).toEqual(copy);
  });

  it.each([null, undefined, 3, 'text', true])('passes %j through', (value) => {
    expect(stripTypenames(value)).toBe(value);
  });
});

describe('renameLegacyRemarkKeys', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['moves a legacy key alone', { showBehaviouralNote: false }, { showBehavioralNote: false }],
    [
      'lets the new key win when both are there',
      {
        showBehaviouralNote: false,
        showBehavioralNote: true,
        defaultBehaviouralNote: 'old',
        defaultBehavioralNote: 'new',
      },
      { showBehavioralNote: true, defaultBehavioralNote: 'new' },
    ],
    [
      'moves a legacy value over a null one',
      { defaultBehaviouralNote: 'Polite', defaultBehavioralNote: null },
      { defaultBehavioralNote: 'Polite' },
    ],
    [
      'leaves current keys alone',
      { showRemark: true, showBehavioralNote: false },
      { showRemark: true, showBehavioralNote: false },
    ],
  ])('%s', (_case, remarks, expected) => {
    const prefs = { gradeSystem: [], remarksSettings: remarks };
    expect(renameLegacyRemarkKeys(prefs)).toEqual({ gradeSystem: [], remarksSettings: expected });
    expect(prefs.remarksSettings).toBe(remarks);
  });

  it('leaves preferences without remarks as they are', () => {
    expect(renameLegacyRemarkKeys({ grading: { showRatingKey: true } })).toEqual({ grading: { showRatingKey: true } });
  });
});

describe('reportSettingsFrom', () => {
  const defaults: ReportSettingsValues = {
    analytics: { showToStudents: false, showClassComparison: true, showTrends: true, showStatistics: true },
    discipline: { showToStudents: false, showToParents: true },
    style: 'CLASSIC',
  };

  it.each<[string, unknown]>([
    ['no preferences', undefined],
    ['empty preferences', {}],
    ['groups that are not objects', { analyticsSettings: 'on', disciplinarySettings: [true], reportCardSettings: 1 }],
    ['values that are not true or false', { analyticsSettings: { showToStudents: 'yes', showTrends: null } }],
    ['an unknown style', { reportCardSettings: { style: 'modern' } }],
  ])('opens with the defaults for %s', (_case, prefs) => {
    expect(reportSettingsFrom(prefs)).toEqual(defaults);
  });

  it('takes the stored values', () => {
    const prefs = {
      analyticsSettings: { showToStudents: true, showTrends: false, __typename: 'A' },
      disciplinarySettings: { showToStudents: true, showToParents: false },
      reportCardSettings: { style: 'COMPACT' },
    };
    expect(reportSettingsFrom(prefs)).toEqual({
      analytics: { showToStudents: true, showClassComparison: true, showTrends: false, showStatistics: true },
      discipline: { showToStudents: true, showToParents: false },
      style: 'COMPACT',
    });
  });
});

describe('reportPreferencesToSave', () => {
  const values: ReportSettingsValues = {
    analytics: { showToStudents: false, showClassComparison: true, showTrends: false, showStatistics: true },
    discipline: { showToStudents: false, showToParents: true },
    style: 'MODERN',
  };

  it('replaces the three groups and keeps every other field, clean and with current remark keys', () => {
    const stored = {
      __typename: 'School_reportPreferences',
      gradeSystem: [['75 - 100', 'A', 'Excellent', '__typename']],
      ratingKeys: [['5', 'Excellent']],
      remarksSettings: { __typename: 'R', showBehaviouralNote: false, showRemark: true },
      reportCardSettings: {
        __typename: 'C',
        reportCardTitle: 'End of Term Report',
        showWatermark: true,
        style: 'CLASSIC',
      },
      analyticsSettings: { __typename: 'A', showToStudents: true, extra: 1 },
      weeklyReportDay: 'FRIDAY',
    };
    expect(reportPreferencesToSave(stored, values)).toEqual({
      gradeSystem: [['75 - 100', 'A', 'Excellent', '__typename']],
      ratingKeys: [['5', 'Excellent']],
      remarksSettings: { showBehavioralNote: false, showRemark: true },
      reportCardSettings: { reportCardTitle: 'End of Term Report', showWatermark: true, style: 'MODERN' },
      analyticsSettings: values.analytics,
      disciplinarySettings: values.discipline,
      weeklyReportDay: 'FRIDAY',
    });
  });

  it.each([undefined, null, 'text', []])('starts from an empty record for %j', (stored) => {
    expect(reportPreferencesToSave(stored, values)).toEqual({
      analyticsSettings: values.analytics,
      disciplinarySettings: values.discipline,
      reportCardSettings: { style: 'MODERN' },
    });
  });
});
