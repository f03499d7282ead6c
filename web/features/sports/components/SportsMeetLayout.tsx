import {
  mdiArrowLeft,
  mdiClipboardListOutline,
  mdiFlagCheckered,
  mdiHomeGroup,
  mdiMonitor,
  mdiPencilOutline,
  mdiRun,
  mdiScoreboardOutline,
  mdiTrophyOutline,
  mdiViewDashboardOutline,
  mdiWhistleOutline,
} from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { SplitScreen, type SectionTab } from '@/core/app/frames/SplitScreen';
import { useSportsMeet } from '../hooks/useSportsMeet';

type Entry = readonly [name: string, path: string, icon: string];

const BEFORE_OFFICIALS: readonly Entry[] = [
  ['Overview', 'overview', mdiViewDashboardOutline],
  ['Houses', 'houses', mdiHomeGroup],
  ['Events', 'events', mdiFlagCheckered],
  ['Athletes', 'athletes', mdiRun],
  ['Heats & lanes', 'heats', mdiClipboardListOutline],
  ['Enter results', 'results', mdiPencilOutline],
  ['House awards', 'awards', mdiTrophyOutline],
];
const OFFICIALS: Entry = ['Officials', 'officials', mdiWhistleOutline];
const AFTER_OFFICIALS: readonly Entry[] = [
  ['Scoreboard', 'scoreboard', mdiScoreboardOutline],
  ['Big screen', 'display', mdiMonitor],
];

/** One meet's screens beside their list; "Officials" only for the admin. */
export function SportsMeetLayout() {
  const navigate = useNavigate();
  const { meetId = '' } = useParams();
  const { access } = useSportsMeet();
  // The meet's own address shows the overview too.
  const onOverview = (pathname: string) => {
    const segments = pathname.split('/').filter(Boolean);
    return segments.at(-1) === meetId || segments.at(-1) === 'overview';
  };
  const entries = [...BEFORE_OFFICIALS, ...(access.canSetup ? [OFFICIALS] : []), ...AFTER_OFFICIALS];
  const navs: SectionTab[] = [
    { name: 'All meets', path: mdiArrowLeft, disableActive: true, onClick: () => navigate('..') },
    ...entries.map(([name, path, icon]) => ({
      name,
      path: icon,
      pathname: path,
      isActive: path === 'overview' ? onOverview : undefined,
      onClick: () => navigate(path),
    })),
  ];
  return <SplitScreen header="INTERHOUSE SPORTS" navs={navs} showFooter={false} />;
}
