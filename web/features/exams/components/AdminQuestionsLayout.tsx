import { mdiAlertCircleOutline, mdiFileDocumentEditOutline, mdiFormatListBulleted, mdiTrashCanOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const QUEUES = ['grade-deletion-requests', 'grade-modification-requests', 'flagged-questions'];

/** The administrator's question bank: the list and the review queues. */
export function AdminQuestionsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Questions"
      navs={[
        {
          name: 'All',
          path: mdiFormatListBulleted,
          onClick: () => navigate(adminLinks.questions()),
          isActive: (pathname) => !QUEUES.some((queue) => pathname.includes(queue)),
        },
        {
          name: 'Deletion Requests',
          path: mdiTrashCanOutline,
          pathname: 'grade-deletion-requests',
          onClick: () => navigate(adminLinks.gradeDeletionRequests()),
        },
        {
          name: 'Modification Requests',
          path: mdiFileDocumentEditOutline,
          pathname: 'grade-modification-requests',
          onClick: () => navigate(adminLinks.gradeModificationRequests()),
        },
        {
          name: 'Flagged Questions',
          path: mdiAlertCircleOutline,
          pathname: 'flagged-questions',
          onClick: () => navigate(adminLinks.flaggedQuestions()),
        },
      ]}
    />
  );
}
