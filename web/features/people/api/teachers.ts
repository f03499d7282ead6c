/** The administrator's teacher operations: create, read one with its detail, change, and the e-mail confirmation. */
import { gql } from '@apollo/client';

export const CREATE_TEACHER = gql`
  mutation CreateTeacher($input: CreateTeacherInput!) {
    createTeacher(input: $input) {
      id
      firstName
      lastName
      email
      department
      status
      firstPassword
    }
  }
`;

export const GET_TEACHER_DETAIL = gql`
  query GetTeacherDetail($id: ID!) {
    teacher(id: $id) {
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
      staffType
      status
      isActive
      employmentDate
      employmentType
      salary
      experienceYears
      qualification
      department
      specialization
      classTeacher
      departmentHead
      teachingLoad
      teachingLoadBreakdown {
        totalHours
        byDay {
          MONDAY
          TUESDAY
          WEDNESDAY
          THURSDAY
          FRIDAY
        }
      }
      studentRatings
      lessonPlansSubmitted
      attendanceRate
      lastLogin
      createdAt
      updatedAt
      _deleted
      deletedAt
      address {
        street
        city
        state
      }
      addressCoordinates {
        lat
        lng
      }
      emergencyContact {
        name
        phone
        relationship
        email
        address
      }
      bankDetails {
        accountName
        accountNumber
        bankName
      }
      validId {
        id
        image
        name
      }
      documents {
        id
        name
        type
        url
        fileType
        issueDate
        expiryDate
        uploadedAt
      }
      certifications
      assignedDuties
      permissions
      school {
        id
        name
      }
      class {
        id
        section
        department
        class {
          id
          name
        }
      }
      qualifications {
        id
        degree
        institution
        year
      }
      teachingLicense {
        number
        expiryDate
      }
      subjects {
        id
        classes
        subject {
          id
          name
        }
      }
      teachingAids {
        id
        title
        description
        type
        fileUrl
        isPublic
        dateUploaded
        tags
      }
      questions {
        id
        status
        totalQuestions
      }
      availability {
        id
      }
      attendanceRecords {
        id
        date
        status
        late
        earlyDeparture
        signInTime
        signOutTime
        reason
      }
      performanceReviews {
        id
        review
        createdAt
      }
      pushSubscriptions {
        endpoint
      }
    }
  }
`;

export const UPDATE_TEACHER_PROFILE = gql`
  mutation UpdateTeacherProfile($input: UpdateTeacherInput!) {
    updateTeacher(input: $input) {
      id
      firstName
      lastName
      email
      phone
      dob
      title
      sex
      department
      specialization
      employmentType
      employmentDate
      qualification
      salary
      experienceYears
      status
      isActive
      permissions
    }
  }
`;

const EMAIL_STATUS_FIELDS = `staffId email verified verifiedAt lastSentAt`;

export const STAFF_EMAIL_STATUS = gql`
  query StaffEmailStatus($staffId: ID!) {
    staffEmailStatus(staffId: $staffId) { ${EMAIL_STATUS_FIELDS} }
  }
`;

export const SEND_STAFF_VERIFICATION_EMAIL = gql`
  mutation SendStaffVerificationEmail($staffId: ID!) {
    sendStaffVerificationEmail(staffId: $staffId) { ${EMAIL_STATUS_FIELDS} }
  }
`;
