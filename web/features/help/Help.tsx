import { titleCase } from '@/core/format/textCase';
import { useAppSelector } from '@/core/app/store/hooks';
import { adminFaq } from './content/adminFaq';
import { adminHelpLinks, adminHelpTopics } from './content/adminHelpTopics';
import { HelpPage } from './HelpPage';

/** The administrator's help centre. */
export function Help() {
  const school = useAppSelector((s) => s.school.school);
  const name = typeof school.name === 'string' && school.name ? school.name : '';
  return (
    <HelpPage
      topics={adminHelpTopics}
      entries={adminFaq}
      links={adminHelpLinks}
      greeting={name ? ` — ${titleCase(name)}` : ''}
      searchPlaceholder="Search for help, e.g. “report card”, “API key”, “geofencing”…"
      tip="Tip: Mirevald works fully offline. Anything you change syncs automatically once you're back online."
      contactIntro="Send a message describing your issue and the Mirevald team will get back to you."
      contactHint="This also appears under Settings → Support & Help."
      schoolId={typeof school.id === 'string' ? school.id : undefined}
    />
  );
}

export default Help;
