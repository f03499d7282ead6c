import { mdiTrophyOutline, mdiVoteOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const onAwardList = (pathname: string) => pathname.split('/').includes('awards') && !pathname.includes('voting');

/** The administrator's awards section: the award catalogue and the voting. */
export function AwardsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Awards"
      navs={[
        {
          name: 'View Awards',
          path: mdiTrophyOutline,
          isActive: onAwardList,
          onClick: () => navigate(adminLinks.awards()),
        },
        { name: 'Voting', path: mdiVoteOutline, pathname: 'voting', onClick: () => navigate(adminLinks.voting()) },
      ]}
    />
  );
}
