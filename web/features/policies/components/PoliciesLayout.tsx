import { mdiFileDocumentOutline, mdiTagMultipleOutline } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const onPolicyList = (pathname: string) => pathname.split('/').includes('policies') && !pathname.includes('categories');

/** The administrator's policies section: the policy list and the categories. */
export function PoliciesLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Policy Management"
      navs={[
        {
          name: 'Policies',
          path: mdiFileDocumentOutline,
          isActive: onPolicyList,
          onClick: () => navigate(adminLinks.policies()),
        },
        {
          name: 'Categories',
          path: mdiTagMultipleOutline,
          pathname: 'categories',
          onClick: () => navigate(adminLinks.policyCategories()),
        },
      ]}
    />
  );
}
