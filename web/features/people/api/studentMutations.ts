/**
 * The administrator's student saves: `createStudent` registers a student, `updateStudent` changes the
 * fields it is given. Both answer the record with its section, subjects and the server's figures.
 */
import { parse } from 'graphql';
import { apolloClient } from '@/core/sync/apolloClient';
import type { MutationResult } from '@/core/app/save/saveOutcome';
import type { StudentInput } from '../utils/studentForm';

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

export type StudentAnswer = Record<string, unknown>;

export function createStudent(input: StudentInput): Promise<MutationResult<{ createStudent?: StudentAnswer | null }>> {
  return apolloClient.mutate({ mutation: CREATE_STUDENT, variables: { input }, errorPolicy: 'all' });
}

export function updateStudent(input: StudentInput): Promise<MutationResult<{ updateStudent?: StudentAnswer | null }>> {
  return apolloClient.mutate({ mutation: UPDATE_STUDENT, variables: { input }, errorPolicy: 'all' });
}
