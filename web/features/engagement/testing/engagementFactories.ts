/** Small answers for the engagement screens' tests: every field the documents ask for, overridable. */
import type { DisengagedStudent, EngagementOverviewData } from '../api/engagement';
import type { GamificationSettingsRecord, PointRule } from '../utils/pointSettings';

export const rule = (name: string, defaultPoints: number, defaultDailyCap: number | null = null): PointRule => ({
  rule: name,
  points: defaultPoints,
  defaultPoints,
  dailyCap: defaultDailyCap,
  defaultDailyCap,
});

export const settingsOf = (overrides: Partial<GamificationSettingsRecord> = {}): GamificationSettingsRecord => ({
  enabled: true,
  attendancePointsEnabled: true,
  leaderboardEnabled: true,
  allowDisplayNames: false,
  shopEnabled: true,
  stakesEnabled: false,
  shareFlashcards: true,
  shareRevisionQuestions: true,
  disciplinaryHousePointsEnabled: false,
  rules: [rule('BOOK_COMPLETED', 50), rule('ATTENDANCE_LATE', -2), rule('QUIZ_RUSH_PLAYED', 5, 5)],
  updatedAt: null,
  ...overrides,
});

export const inactive = (n: number, overrides: Partial<DisengagedStudent> = {}): DisengagedStudent => ({
  studentId: `s${n}`,
  name: `Student ${n}`,
  className: 'JSS 1 A',
  lastActiveDay: '2026-11-01',
  daysInactive: 12,
  level: 2,
  lostStreak: false,
  ...overrides,
});

export const overviewOf = (overrides: Partial<EngagementOverviewData> = {}): EngagementOverviewData => ({
  day: '2026-11-13',
  totalStudents: 0,
  activeThisWeek: 0,
  classes: [],
  disengaged: [],
  disengagedCount: 0,
  ...overrides,
});
