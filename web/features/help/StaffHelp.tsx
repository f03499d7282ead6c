import { titleCase } from '@/core/format/textCase';
import { useAppSelector } from '@/core/app/store/hooks';
import { staffFaq } from './content/staffFaq';
import { staffHelpLinks, staffHelpTopics } from './content/staffHelpTopics';
import { HelpPage } from './HelpPage';

/** The non-teaching staff member's help centre: the frame's Help link opens it. */
export function StaffHelp() {
  const staff = useAppSelector((s) => s.nonTeachingStaff.nonTeachingStaff);
  const firstName = typeof staff.firstName === 'string' ? staff.firstName : '';
  const schoolId = (staff.school as { id?: string } | undefined)?.id;
  return (
    <HelpPage
      topics={staffHelpTopics}
      entries={staffFaq}
      links={staffHelpLinks}
      greeting={firstName ? `, ${titleCase(firstName)}` : ''}
      searchPlaceholder="Search for help, e.g. “sign in”, “duties”…"
      tip="Tip: most actions in Mirevald work offline. Changes sync automatically once you're back online."
      contactIntro="Send a message describing your issue and we'll get back to you."
      contactHint="Your administrator can also help with your account and duties."
      schoolId={schoolId}
    />
  );
}

export default StaffHelp;
