import { EntranceExamCodes } from '@/features/exams';

/**
 * The admissions desk's "Access codes" tab on its own for a browser test, signed in as a staff
 * member: the staff screen that will host it is not in this build yet.
 */
export function EntranceCodesTestPage() {
  return (
    <main data-entrance-codes-test>
      <EntranceExamCodes />
    </main>
  );
}
