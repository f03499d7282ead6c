import { gql, type TypedDocumentNode } from '@apollo/client';

export interface RepPerson {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

export const GET_CLASS_REPS: TypedDocumentNode<{ classReps: RepPerson[] }, { classSection: string }> = gql`
  query GetClassReps($classSection: ID!) {
    classReps(classSection: $classSection) {
      id
      firstName
      lastName
    }
  }
`;

export const SET_CLASS_REPS: TypedDocumentNode<
  { setClassReps: { id: string; classReps: RepPerson[] } },
  { classSection: string; students: string[] }
> = gql`
  mutation SetClassReps($classSection: ID!, $students: [ID!]!) {
    setClassReps(classSection: $classSection, students: $students) {
      id
      classReps {
        id
        firstName
        lastName
      }
    }
  }
`;

export interface ClassroomQrCode {
  token: string;
  classSection: { id: string; section?: string | null; class?: { id: string; name?: string | null } | null };
}

export const CLASSROOM_QR_CODES: TypedDocumentNode<
  { classroomQrCodes: ClassroomQrCode[] },
  { classSections: string[] }
> = gql`
  query ClassroomQrCodes($classSections: [ID!]) {
    classroomQrCodes(classSections: $classSections) {
      token
      classSection {
        id
        section
        class {
          id
          name
        }
      }
    }
  }
`;

export interface SchoolDevice {
  id: string;
  key: string;
  label?: string | null;
  type: string;
  isActive: boolean;
  lastSeenAt?: string | null;
  classSection?: { id: string } | null;
}

export const SCHOOL_DEVICES_FOR_CLASSROOM: TypedDocumentNode<{ schoolDevices: SchoolDevice[] }, { schoolId: string }> =
  gql`
    query SchoolDevicesForClassroom($schoolId: ID!) {
      schoolDevices(schoolId: $schoolId) {
        id
        key
        label
        type
        isActive
        lastSeenAt
        classSection {
          id
        }
      }
    }
  `;

export const CREATE_CLASSROOM_DEVICE: TypedDocumentNode<
  { createDevice: SchoolDevice },
  { input: { school: string; label: string; type: 'CLASSROOM'; classSection: string } }
> = gql`
  mutation CreateClassroomDevice($input: CreateDeviceInput!) {
    createDevice(input: $input) {
      id
      key
      label
      type
      isActive
      classSection {
        id
      }
    }
  }
`;

export interface ClassroomDeviceInfo {
  deviceId: string;
  classLabel: string;
  schoolName?: string | null;
  windowSeconds: number;
}

export const CLASSROOM_DEVICE_INFO: TypedDocumentNode<
  { classroomDeviceInfo: ClassroomDeviceInfo | null },
  { deviceKey: string }
> = gql`
  query ClassroomDeviceInfo($deviceKey: String!) {
    classroomDeviceInfo(deviceKey: $deviceKey) {
      deviceId
      classLabel
      schoolName
      windowSeconds
    }
  }
`;
