import { mdiBullhornOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

/** The administrator's announcements section. */
export function AnnouncementsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Announcement Manager"
      navs={[
        {
          // Spelled so on the tab the school has always seen.
          name: 'Announcments',
          path: mdiBullhornOutline,
          pathname: 'announcements',
          onClick: () => navigate(adminLinks.announcements()),
        },
      ]}
    />
  );
}
