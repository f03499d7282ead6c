import { titleCase } from '@/core/format/textCase';
import { useAppSelector } from '@/core/app/store/hooks';
import { teacherFaq } from './content/teacherFaq';
import { teacherHelpLinks, teacherHelpTopics } from './content/teacherHelpTopics';
import { HelpPage } from './HelpPage';

/** The teacher's help centre. */
export function TeacherHelp() {
  const teacher = useAppSelector((s) => s.teacher.teacher);
  const firstName = typeof teacher.firstName === 'string' ? teacher.firstName : '';
  const schoolId = (teacher.school as { id?: string } | undefined)?.id;
  return (
    <HelpPage
      topics={teacherHelpTopics}
      entries={teacherFaq}
      links={teacherHelpLinks}
      greeting={firstName ? `, ${titleCase(firstName)}` : ''}
      searchPlaceholder="Search for help, e.g. “sign in”, “late submission”…"
      tip="Tip: most actions in Mirevald work offline. Changes sync automatically once you're back online."
      contactIntro="Send a message describing your issue and we'll get back to you."
      contactHint="You can also use the thumbs-down button on any response to flag an issue to QEN."
      schoolId={schoolId}
    />
  );
}

export default TeacherHelp;
