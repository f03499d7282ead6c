import { gql, type TypedDocumentNode } from '@apollo/client';
import type { TeacherAttendancePolicy } from '../utils/teacherPolicy';

const POLICY = `teacherAttendancePolicy {
  methods
  require
  graceMinutes
  checkInOpensMinutesBefore
  requireRepConfirmation
}`;

/** The set-up step's save: both sets of rules and the location. */
export const ATTENDANCE_SETTINGS_UPDATE: TypedDocumentNode<
  { attendanceSettingsUpdate: Record<string, unknown> | null },
  { input: Record<string, unknown> }
> = gql`
  mutation attendanceSettingsUpdate($input: AttendanceSettingsUpdate!) {
    attendanceSettingsUpdate(input: $input) {
      id
      accountSetup {
        basicSetupCompleted
        sessionSetupCompleted
        systemConfigurationSet
        feesStructureSet
        profileCompleted
        reportPreferencesSet
        attendanceSettingsSet
      }
      markAttendanceSettings {
        markLateAfter
        markAbsentAfter
        closeTime
        maxAbsentDays
        gateEnabled
        notifyGateEntry
        notifyGateExit
        smsOnAbsence
        smsOnArrivalAfterAbsence
        consecutiveAbsenceAlertDays
        saturdayAttendance
        sundayAttendance
      }
      staffAttendanceSettings {
        markLateAfter
        markAbsentAfter
        closeTime
        maxAbsentDays
        enabled
        geofencingEnabled
        radiusMeters
        saturdayAttendance
        sundayAttendance
        gateCardScanning
      }
      location {
        latitude
        longitude
      }
    }
  }
`;

export interface TeacherAttendanceSettingsAnswer {
  id: string;
  timezone?: string | null;
  location?: { latitude?: number | null; longitude?: number | null } | null;
  staffAttendanceSettings?: { radiusMeters?: number | null } | null;
  teacherAttendancePolicy?: Partial<TeacherAttendancePolicy> | null;
}

export const GET_TEACHER_ATTENDANCE_SETTINGS: TypedDocumentNode<
  { school: TeacherAttendanceSettingsAnswer | null },
  { id: string }
> = gql`
  query GetTeacherAttendanceSettings($id: ID!) {
    school(id: $id) {
      id
      timezone
      location {
        latitude
        longitude
      }
      staffAttendanceSettings {
        radiusMeters
      }
      ${POLICY}
    }
  }
`;

export const UPDATE_TEACHER_ATTENDANCE_SETTINGS: TypedDocumentNode<
  { attendanceSettingsUpdate: TeacherAttendanceSettingsAnswer | null },
  { input: { id: string; timezone: string; teacherAttendancePolicy: TeacherAttendancePolicy } }
> = gql`
  mutation UpdateTeacherAttendanceSettings($input: AttendanceSettingsUpdate!) {
    attendanceSettingsUpdate(input: $input) {
      id
      timezone
      ${POLICY}
    }
  }
`;

export const ROTATE_CLASSROOM_QR_CODES: TypedDocumentNode<
  { rotateClassroomQrCodes: boolean },
  Record<string, never>
> = gql`
  mutation RotateClassroomQrCodes {
    rotateClassroomQrCodes
  }
`;
