import { mdiFormatListBulleted, mdiPencilPlusOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { teacherLinks } from '@/core/app/routes/roleLinks';

/** A teacher's question manager: their sets and a new one. */
export function TeacherQuestionsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Question Manager"
      showFooter
      navs={[
        {
          name: 'Questions',
          path: mdiFormatListBulleted,
          onClick: () => navigate(teacherLinks.questions()),
          isActive: (pathname) => !pathname.split('/').includes('new'),
        },
        {
          name: 'New Question',
          path: mdiPencilPlusOutline,
          pathname: 'new',
          onClick: () => navigate(teacherLinks.newQuestion()),
        },
      ]}
    />
  );
}
