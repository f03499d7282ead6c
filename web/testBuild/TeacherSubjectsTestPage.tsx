import { useState } from 'react';
import { useLocation } from 'react-router-dom';
import { Portals } from '@/core/ui/kit/Portals';
import { TeacherSubjectAssignments } from '@/features/structure';

/**
 * A teacher's subjects and classes on their own, as the teacher's edit page embeds them: the
 * teacher comes from `?teacher=`, and the page counts the changes it was told about.
 */
export function TeacherSubjectsTestPage() {
  const teacherId = new URLSearchParams(useLocation().search).get('teacher') ?? '';
  const [changes, setChanges] = useState(0);
  return (
    <main style={{ padding: 16 }}>
      <p data-testid="changes">Changes: {changes}</p>
      {teacherId && <TeacherSubjectAssignments teacherId={teacherId} onChange={() => setChanges((n) => n + 1)} />}
      <Portals />
    </main>
  );
}
