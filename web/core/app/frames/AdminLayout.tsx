import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { ADMIN_FRAME } from './frameRecords';
import { FrameStatusLine } from './FrameStatusLine';
import { MainPage } from './MainPage';
import { ADMIN_NAV } from './navigation';
import { RoleNav } from './RoleNav';
import { useFrameRecord } from './useFrameRecord';

/** The school administrator's frame. */
export function AdminLayout() {
  const { record } = useFrameRecord(ADMIN_FRAME);
  const branding = record?.branding as { logo?: unknown } | undefined;
  const logo = typeof branding?.logo === 'string' ? branding.logo : null;
  return (
    <>
      <MainPage nav={<RoleNav entries={ADMIN_NAV} />} src={logo} />
      <OptionalScreen name="ContinuityBanner" />
      <OptionalScreen name="ScheduledBackup" props={{ enabled: Boolean(record?.id) }} />
      <FrameStatusLine />
    </>
  );
}

export default AdminLayout;
