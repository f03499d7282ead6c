import {
  mdiCardAccountDetailsOutline,
  mdiEmailOutline,
  mdiEyeOutline,
  mdiFileDocumentMultipleOutline,
  mdiHomeOutline,
  mdiImageMultipleOutline,
  mdiInformationOutline,
  mdiPaletteOutline,
  mdiSchoolOutline,
  mdiViewDashboardOutline,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen, type SectionTab } from '@/core/app/frames/SplitScreen';
import { WebsiteProvider } from './WebsiteProvider';

const ENTRIES: ReadonlyArray<readonly [name: string, path: string, icon: string]> = [
  ['Overview', 'overview', mdiViewDashboardOutline],
  ['Home page', 'home', mdiHomeOutline],
  ['About', 'about', mdiInformationOutline],
  ['Academics & admissions', 'admissions', mdiSchoolOutline],
  ['Gallery', 'gallery', mdiImageMultipleOutline],
  ['Extra pages', 'pages', mdiFileDocumentMultipleOutline],
  ['On the website', 'items', mdiEyeOutline],
  ['Look & settings', 'look', mdiPaletteOutline],
  ['Inbox', 'inbox', mdiEmailOutline],
];
const PINS = ['Result PINs', 'pins', mdiCardAccountDetailsOutline] as const;

/** The overview is also the section's index. */
const onOverview = (pathname: string) => {
  const segments = pathname.split('/').filter(Boolean);
  return segments.at(-1) === 'website' || segments.includes('overview');
};

/** The school website section: its screens beside their list, all reading one website. */
export function Website({ asStaff = false }: { asStaff?: boolean }) {
  const navigate = useNavigate();
  const navs: SectionTab[] = [...ENTRIES, ...(asStaff ? [] : [PINS])].map(([name, path, icon]) => ({
    name,
    path: icon,
    pathname: path,
    isActive: path === 'overview' ? onOverview : undefined,
    onClick: () => navigate(path),
  }));
  return (
    <WebsiteProvider>
      <SplitScreen header="SCHOOL WEBSITE" navs={navs} />
    </WebsiteProvider>
  );
}
