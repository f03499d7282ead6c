import { mdiPostOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

/** The social section: its posts, one entry for now. */
export function SocialLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="MIREVALD SOCIAL"
      navs={[
        {
          name: 'Social Posts',
          path: mdiPostOutline,
          isActive: (pathname) => pathname.split('/').includes('social'),
          onClick: () => navigate(adminLinks.social()),
        },
      ]}
    />
  );
}
