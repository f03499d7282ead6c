import {
  mdiChartLine,
  mdiFlagCheckered,
  mdiGiftOutline,
  mdiHelpCircleOutline,
  mdiHomeGroup,
  mdiLightningBolt,
  mdiMedalOutline,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';

const ENTRIES = [
  ['Overview', 'overview', mdiChartLine],
  ['Challenges', 'challenges', mdiFlagCheckered],
  ['Houses', 'houses', mdiHomeGroup],
  ['Double-XP Events', 'events', mdiLightningBolt],
  ['Badges', 'badges', mdiMedalOutline],
  ['Prizes', 'prizes', mdiGiftOutline],
  ['Fact or Fiction', 'facts', mdiHelpCircleOutline],
] as const;

/** The overview is also the section's index page. */
const onOverview = (pathname: string) => {
  const segments = pathname.split('/').filter(Boolean);
  return segments.includes('overview') || segments[segments.length - 1] === 'engagement';
};

/** The administrator's Student Engagement section, with its pages beside the routed one. */
export function EngagementLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="STUDENT ENGAGEMENT"
      navs={ENTRIES.map(([name, segment, path]) => ({
        name,
        path,
        // Relative to the section's own route, so the screens never spell the role's path.
        onClick: () => navigate(segment),
        ...(segment === 'overview' ? { isActive: onOverview } : { pathname: segment }),
      }))}
    />
  );
}
