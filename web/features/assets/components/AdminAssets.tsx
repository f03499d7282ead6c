import {
  mdiBookOpenPageVariantOutline,
  mdiBedOutline,
  mdiBusSchool,
  mdiOfficeBuildingOutline,
  mdiToolboxOutline,
  mdiWrenchOutline,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

/** The entries of the assets section, in order: each leads to its segment under the section. */
export const ASSET_ENTRIES = [
  { name: 'Facilities', pathname: 'facilities', path: mdiOfficeBuildingOutline, to: adminLinks.facilities },
  { name: 'Equipment', pathname: 'equipment', path: mdiToolboxOutline, to: adminLinks.assetEquipment },
  {
    name: 'Transportation Assets',
    pathname: 'transport',
    path: mdiBusSchool,
    to: adminLinks.assetTransport,
  },
  {
    name: 'Library',
    pathname: 'library',
    path: mdiBookOpenPageVariantOutline,
    to: adminLinks.assetLibrary,
  },
  { name: 'Hostel', pathname: 'hostel', path: mdiBedOutline, to: adminLinks.assetHostel },
  {
    name: 'Maintenance Logs',
    pathname: 'maintenance',
    path: mdiWrenchOutline,
    to: adminLinks.maintenanceLogs,
  },
] as const;

/** The administrator's assets section: facilities, equipment, transport, library, hostel and maintenance. */
export function AdminAssets() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Asset Manager"
      navs={ASSET_ENTRIES.map(({ to, ...entry }) => ({ ...entry, onClick: () => navigate(to()) }))}
    />
  );
}
