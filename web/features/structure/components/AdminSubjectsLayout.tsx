import { mdiBookOpenVariant } from '@mdi/js';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { SectionFrame } from './SectionFrame';

/** The subjects list stays unmarked while a new subject is being written. */
const onSubjectList = (pathname: string) => pathname.split('/').includes('subjects') && !pathname.includes('new');

/** The administrator's subjects section. */
export function AdminSubjectsLayout() {
  return (
    <SectionFrame
      header="Subjects"
      tabs={[
        {
          name: 'All',
          path: mdiBookOpenVariant,
          pathname: 'subjects',
          isActive: onSubjectList,
          to: adminLinks.subjects(),
        },
      ]}
    />
  );
}
