import { useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { EntranceExamCodes } from '@/features/exams';
import { KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { CLASS_SECTION_OPTIONS } from '../api/studentRecords';
import { sectionOptions, type SectionItem } from '../utils/staffDesk';
import { FirstPasswordDialog } from './FirstPasswordDialog';
import { NewStudentDialog, type IssuedPassword } from './StaffStudentDialogs';
import { StaffStudentRecords } from './StaffStudentRecords';

type AdmissionsTab = 'enrolled' | 'candidates' | 'codes';

const ADMISSIONS_TABS: ReadonlyArray<[AdmissionsTab, string]> = [
  ['enrolled', 'Enrolled students'],
  ['candidates', 'Entrance candidates'],
  ['codes', 'Access codes'],
];

/** The staff desk's student screens: corrections ("students") or new students and candidates ("admissions"). */
export function StaffAdminStudents({ role, mode = 'students' }: { role: string; mode?: 'students' | 'admissions' }) {
  const schoolId = useSchoolIdForRole(role);
  const sectionsQuery = useQuery<{ classSections: { items: SectionItem[] } }>(CLASS_SECTION_OPTIONS, {
    variables: { input: { school: schoolId, limit: 300 } },
    skip: !schoolId,
  });
  const sections = useMemo(() => sectionOptions(sectionsQuery.data?.classSections.items), [sectionsQuery.data]);
  const [tab, setTab] = useState<AdmissionsTab>('enrolled');
  const [adding, setAdding] = useState(false);
  // A toast that fades could lose the only copy: the password stays until it is closed.
  const [issued, setIssued] = useState<IssuedPassword | null>(null);
  // A new key after each new student: the table is made afresh and asks the server again.
  const [generation, setGeneration] = useState(0);

  if (mode !== 'admissions') {
    return (
      <KitPage
        title="Students"
        hint="Correct a student's details, move them to another class, or deactivate them. Needs an internet connection."
      >
        <StaffStudentRecords schoolId={schoolId} sections={sections} canEdit />
      </KitPage>
    );
  }
  return (
    <KitPage
      title="Admissions"
      hint="Add new students, see the entrance-exam candidates and make their access codes. Needs an internet connection."
      actions={<KitButton onClick={() => setAdding(true)}>New student</KitButton>}
    >
      <KitTabs<AdmissionsTab> tabs={ADMISSIONS_TABS} value={tab} onChange={setTab} />
      {tab === 'codes' ? (
        <EntranceExamCodes />
      ) : (
        <StaffStudentRecords
          key={`${tab}-${generation}`}
          schoolId={schoolId}
          sections={sections}
          external={tab === 'candidates'}
        />
      )}
      {adding && schoolId && (
        <NewStudentDialog
          schoolId={schoolId}
          sections={sections}
          onClose={() => setAdding(false)}
          onSaved={(password) => {
            setAdding(false);
            setIssued(password ?? null);
            setGeneration((n) => n + 1);
          }}
        />
      )}
      {issued && <FirstPasswordDialog name={issued.name} password={issued.password} onClose={() => setIssued(null)} />}
    </KitPage>
  );
}
