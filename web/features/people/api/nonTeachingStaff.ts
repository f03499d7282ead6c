/** The administrator's non-teaching staff operations: create, read one with its detail, change a section. */
import { gql } from '@apollo/client';

export const CREATE_NON_TEACHING_STAFF = gql`
  mutation CreateNonTeachingStaff($input: CreateNonTeachingStaffInput!) {
    createNonTeachingStaff(input: $input) {
      id
      firstName
      lastName
      email
      role
      status
      firstPassword
    }
  }
`;

const PERSON = `id firstName lastName staffType`;
const EQUIPMENT = `id name serialNumber assignedDate`;
const LICENSE = `number type expiryDate`;

export const GET_NON_TEACHING_STAFF_DETAIL = gql`
  query GetNonTeachingStaffDetail($id: ID!) {
    nonTeachingStaff(id: $id) {
      id
      firstName
      lastName
      email
      phone
      dob
      title
      sex
      image
      role
      roleCategory
      department
      shift
      status
      isActive
      employmentDate
      employmentType
      salary
      experienceYears
      qualification
      lastLogin
      createdAt
      updatedAt
      _deleted
      deletedAt
      address { street city state }
      addressCoordinates { lat lng }
      emergencyContact { name phone relationship email address }
      bankDetails { accountName accountNumber bankName }
      validId { image name }
      documents { id name type url fileType issueDate expiryDate uploadedAt }
      certifications
      assignedDuties
      permissions
      school { id name }
      supervisor { ${PERSON} }
      subordinates { ${PERSON} }
      assignedEquipment { ${EQUIPMENT} }
      license { ${LICENSE} }
      attendanceRecords { id date status late earlyDeparture signInTime signOutTime reason }
      performanceReviews { id review createdAt }
      pushSubscriptions { endpoint }
    }
  }
`;

export const UPDATE_NON_TEACHING_STAFF_PROFILE = gql`
  mutation UpdateNonTeachingStaffProfile($input: UpdateNonTeachingStaffInput!) {
    updateNonTeachingStaff(input: $input) {
      id
      firstName
      lastName
      email
      phone
      dob
      title
      sex
      department
      shift
      role
      roleCategory
      employmentType
      employmentDate
      qualification
      salary
      experienceYears
      status
      isActive
      permissions
      supervisor { ${PERSON} }
      subordinates { ${PERSON} }
      assignedEquipment { ${EQUIPMENT} }
      license { ${LICENSE} }
    }
  }
`;
