import { mdiAccountGroupOutline, mdiCashMultiple } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const onClubList = (pathname: string) => pathname.split('/').includes('clubs') && !pathname.includes('membership');

/** The administrator's clubs section: the clubs themselves, and their rosters and dues. */
export function ClubsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Clubs"
      navs={[
        {
          name: 'Clubs',
          path: mdiAccountGroupOutline,
          isActive: onClubList,
          onClick: () => navigate(adminLinks.clubs()),
        },
        {
          name: 'Membership & Dues',
          path: mdiCashMultiple,
          pathname: 'membership',
          onClick: () => navigate(adminLinks.clubMembership()),
        },
      ]}
    />
  );
}
