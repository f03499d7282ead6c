/**
 * The demo school's attendance set-up: its rules, its grounds, its time zone and lesson check-in
 * policy on the school record, two reps a class section, a printed classroom code for every
 * section and two classroom screens.
 */
import type { Storage } from '../storage/db.js';
import { CLASS_REPS, createClassroomDevice, sectionToken } from '../features/attendance/classroomCodes.js';
import { refOf } from '../features/exams/examRules.js';

/** The school record's attendance fields. */
export const DEMO_ATTENDANCE = {
  markAttendanceSettings: {
    markLateAfter: '7:45 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '2:30 PM',
    maxAbsentDays: 10,
    gateEnabled: true,
    notifyGateEntry: true,
    notifyGateExit: true,
    smsOnAbsence: true,
    smsOnArrivalAfterAbsence: true,
    consecutiveAbsenceAlertDays: 3,
    saturdayAttendance: false,
    sundayAttendance: false,
  },
  staffAttendanceSettings: {
    markLateAfter: '7:30 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '3:00 PM',
    maxAbsentDays: 10,
    enabled: true,
    geofencingEnabled: true,
    radiusMeters: 200,
    saturdayAttendance: false,
    sundayAttendance: false,
    gateCardScanning: false,
  },
  // Allen Avenue, Ikeja, where the demo school's address is.
  location: { latitude: 6.6018, longitude: 3.3515 },
  timezone: 'Africa/Lagos',
  teacherAttendancePolicy: {
    methods: ['QR', 'CLASS_REP'],
    require: 'ALL',
    graceMinutes: 10,
    checkInOpensMinutesBefore: 5,
    requireRepConfirmation: false,
  },
};

/** The sections' reps, codes and screens; the school record carries `DEMO_ATTENDANCE` already. */
export function seedDemoAttendance(
  storage: Storage,
  demo: { schoolId: string; classSectionIds: string[]; studentIds: string[]; sectionLabels: string[] },
): void {
  const { schoolId, classSectionIds } = demo;
  const bySection = new Map<string, string[]>();
  for (const id of demo.studentIds) {
    const section = refOf(storage.getRecord('students', id)?.data ?? {}, 'class');
    if (section) bySection.set(section, [...(bySection.get(section) ?? []), id]);
  }
  classSectionIds.forEach((sectionId) => {
    const students = (bySection.get(sectionId) ?? []).slice(0, 2);
    storage.saveDocument(CLASS_REPS, sectionId, schoolId, { classSection: sectionId, students });
    sectionToken(storage, schoolId, sectionId);
  });
  // The first class's two sections each have a screen on the wall.
  classSectionIds.slice(0, 2).forEach((sectionId, s) => {
    createClassroomDevice(storage, schoolId, { label: `${demo.sectionLabels[s]} screen`, classSection: sectionId });
  });
}
