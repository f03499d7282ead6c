import {
  mdiBookOpenPageVariantOutline,
  mdiCardsOutline,
  mdiChartBar,
  mdiClipboardTextOutline,
  mdiTextBoxOutline,
  mdiTextShort,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks, teacherLinks } from '@/core/app/routes/roleLinks';

/** The tabs of the lesson-note section whose path segment leaves "Lesson Notes" inactive. */
const OTHER_TABS = ['schemeOfWork', 'keyPoints', 'summary', 'self-quiz'];

/** The teacher's lesson-note section: scheme of work, notes, key points, summaries and self-quiz results. */
export function TeacherLessonNotesLayout() {
  const navigate = useNavigate();
  const tab = (name: string, path: string, segment: string, to: () => string) => ({
    name,
    path,
    pathname: segment,
    onClick: () => navigate(to()),
  });
  return (
    <SplitScreen
      header="Lesson Note Manager"
      navs={[
        tab('Scheme of Work', mdiClipboardTextOutline, 'schemeOfWork', teacherLinks.schemeOfWork),
        {
          name: 'Lesson Notes',
          path: mdiBookOpenPageVariantOutline,
          onClick: () => navigate(teacherLinks.lessonNotes()),
          isActive: (pathname) => !pathname.split('/').some((segment) => OTHER_TABS.includes(segment)),
        },
        tab('Key Points', mdiCardsOutline, 'keyPoints', teacherLinks.lessonKeyPoints),
        tab('Summary', mdiTextShort, 'summary', teacherLinks.lessonSummary),
        tab('Self-Quiz Results', mdiChartBar, 'self-quiz', teacherLinks.selfQuizResults),
      ]}
    />
  );
}

/** An assignments section: one tab, leading to the section's list. */
function AssessmentManager({ to }: { to: () => string }) {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Assessment Manager"
      navs={[{ name: 'Assignments', path: mdiTextBoxOutline, onClick: () => navigate(to()), isActive: () => true }]}
    />
  );
}

/** The teacher's assignments section. */
export const TeacherAssignmentsLayout = () => <AssessmentManager to={teacherLinks.assignments} />;

/** The administrator's assignments section. */
export const AdminAssignmentsLayout = () => <AssessmentManager to={adminLinks.assignments} />;
