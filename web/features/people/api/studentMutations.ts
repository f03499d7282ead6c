/**
 * The administrator's student saves: `createStudent` registers a student, `updateStudent` changes the
 * fields it is given, `deleteStudent` removes one and answers {success, message, id}; errors come
 * back in the answer.
 */
import { apolloClient } from '@/core/sync/apolloClient';
import type { MutationResult } from '@/core/app/save/saveOutcome';
import type { StudentInput } from '../utils/studentRecords';
import { CREATE_STUDENT, DELETE_STUDENT, UPDATE_STUDENT } from './studentDocuments';

export type StudentAnswer = Record<string, unknown>;

export function createStudent(input: StudentInput): Promise<MutationResult<{ createStudent?: StudentAnswer | null }>> {
  return apolloClient.mutate({ mutation: CREATE_STUDENT, variables: { input }, errorPolicy: 'all' });
}

export function updateStudent(input: StudentInput): Promise<MutationResult<{ updateStudent?: StudentAnswer | null }>> {
  return apolloClient.mutate({ mutation: UPDATE_STUDENT, variables: { input }, errorPolicy: 'all' });
}

export interface DeleteStudentAnswer {
  success?: boolean | null;
  message?: string | null;
  id?: string | null;
}

export function deleteStudent(id: string): Promise<MutationResult<{ deleteStudent?: DeleteStudentAnswer | null }>> {
  return apolloClient.mutate({ mutation: DELETE_STUDENT, variables: { id }, errorPolicy: 'all' });
}
