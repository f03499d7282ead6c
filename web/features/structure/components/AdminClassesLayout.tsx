import { mdiGoogleClassroom } from '@mdi/js';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { SectionFrame } from './SectionFrame';

/** The administrator's class section: the class list and each class's page open under it. */
export function AdminClassesLayout() {
  return (
    <SectionFrame
      header="classes"
      tabs={[{ name: 'All Classes', path: mdiGoogleClassroom, pathname: 'classes', to: adminLinks.classes() }]}
    />
  );
}
