/**
 * The administrator's student saves: `createStudent` registers a student, `updateStudent` changes the
 * fields it is given. Both answer the record with its section, subjects and the server's figures.
 * Documents only, so the contract tests can check them against the stand-in's schema.
 */
import { parse } from 'graphql';

const STUDENT_FIELDS = `address { city state street } averagePercentage behavioralPoints status
  class { class { class year } id section } extracurriculars { name } createdAt dob documents { birthCertificate }
  department email externalExamType { id } gpa guardians { name email phone address relationship } hasSeenExamGuide
  healthInfo { allergies bloodType emergencyContact genotype medicalConditions } hobbies house id image infractions
  isExternalCandidate firstName lastName nationality noOfSubjects phone preferredLanguage religion sex soo studentId
  subjects { id name } transportation { route driver } transportationSystem updatedAt yearAdmitted`;

export const CREATE_STUDENT = parse(`
  mutation CreateStudent($input: CreateStudentInput!) {
    createStudent(input: $input) { ${STUDENT_FIELDS} }
  }
`);

export const UPDATE_STUDENT = parse(`
  mutation UpdateStudent($input: UpdateStudentInput!) {
    updateStudent(input: $input) { ${STUDENT_FIELDS} isActive }
  }
`);

/** The profile's server copy, and the deletion, which answers {success, message, id}. */
export const GET_STUDENT = parse(`
  query Student($id: ID!) {
    student(id: $id) {
      address { city state street } attendanceStats { present absent late percentage } attendanceRate
      averagePercentage averagePercentageDifference awards behavioralPoints status class { id } _deleted deletedAt
      department dob documents { birthCertificate transcript proofOfResidence } email extracurriculars { name }
      externalExamType { id type } firstName gpa gradeTrends { termIndex average }
      guardians { name email phone address relationship } hasSeenExamGuide
      healthInfo { allergies bloodType emergencyContact genotype medicalConditions } hobbies house id image isActive
      isExternalCandidate infractions lastLogin lastName nationality noOfSubjects notes phone preferredLanguage
      recentGrades { subject percentage name } religion role sex soo studentId
      subjectGradeTrends { subject trends { termIndex average } } subjects { id name } school { id }
      transportation { route driver } transportationSystem createdAt updatedAt yearAdmitted
    }
  }
`);

export const DELETE_STUDENT = parse(`
  mutation DeleteStudent($id: ID!) {
    deleteStudent(id: $id) { success message id }
  }
`);
