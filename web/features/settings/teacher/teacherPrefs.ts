/** The teacher's app preferences, kept in local storage for this computer. */
export const TEACHER_PREFS_KEY = 'mirevald_teacher_prefs';

export const teacherPrefDefaults = {
  darkMode: false,
  compactView: false,
  notificationsEnabled: true,
  autoSync: true,
  syncIntervalMin: 5,
  showAttendanceReminder: true,
  defaultTab: 'dashboard',
  language: 'en',
};

export type TeacherPrefs = typeof teacherPrefDefaults;

export function readTeacherPrefs(storage: Storage = localStorage): TeacherPrefs {
  try {
    const raw = storage.getItem(TEACHER_PREFS_KEY);
    if (!raw) return { ...teacherPrefDefaults };
    const parsed = JSON.parse(raw) as unknown;
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed)
      ? { ...teacherPrefDefaults, ...(parsed as Partial<TeacherPrefs>) }
      : { ...teacherPrefDefaults };
  } catch {
    return { ...teacherPrefDefaults };
  }
}

export function writeTeacherPrefs(prefs: TeacherPrefs, storage: Storage = localStorage): void {
  try {
    storage.setItem(TEACHER_PREFS_KEY, JSON.stringify(prefs));
  } catch {
    // A full or unavailable storage keeps the value for this page only.
  }
}
