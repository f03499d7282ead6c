/** Storages and signed-in sessions for the backup tests. */
export { memoryStorage } from '@/testing/memoryStorage';

export const ADMIN_ID = '65f1c0ffee00112233445566';
export const TEACHER_ID = '65f1c0ffee0011223344aaaa';
export const STAFF_ID = '65f1c0ffee0011223344bbbb';

export function session(type: string, id: string): string {
  return JSON.stringify({ id, name: 'Tester', type });
}
