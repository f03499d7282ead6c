/**
 * The roots of the three role trees: each runs its role's sync engine and
 * lays the lock screen over the role's frame.
 */
import { useMemo, type ReactNode } from 'react';
import { apolloClient } from '@/core/sync/apolloClient';
import { adminSyncConfigs, staffSyncConfigs, teacherSyncConfigs } from '@/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '@/core/sync/documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '@/core/sync/documents/listDocuments';
import { TEACHER_SYNC_DOCUMENTS } from '@/core/sync/documents/teacherSyncDocuments';
import { SyncEngineProvider } from '@/core/sync/provider/SyncEngineProvider';
import { useSyncNotices } from '../syncStatus/useSyncNotices';
import type { SyncConfig, SyncRole } from '@/core/sync/wire';
import { useAppSelector } from '@/core/app/store/hooks';
import type { ServerRecord } from '@/core/app/store/records';
import { LockScreen } from '@/core/app/signin/LockScreen';
import { OfflineImageUploads } from '@/core/sync/pictures/useOfflineImageUploads';
import { UNLOCK_FORMS } from '@/core/app/signin/unlockForms';
import { idOf } from './idOf';
import { RequireOpenDatabase } from './RequireOpenDatabase';

/** A full sync every hour from the role roots. */
export const SYNC_INTERVAL_MS = 3_600_000;

interface RoleRootProps {
  role: SyncRole;
  userId: string | null;
  schoolId: string | null;
  configs: SyncConfig[];
  children?: ReactNode;
}

function RoleRoot({ role, userId, schoolId, configs, children }: RoleRootProps) {
  const notices = useSyncNotices();
  return (
    // The engine is made once per mount with the user it syncs for: after a reload the user is
    // known only once the lock screen has unlocked, and the engine starts afresh for them.
    <RequireOpenDatabase>
      <SyncEngineProvider
        key={userId ?? 'locked'}
        apolloClient={apolloClient}
        configs={configs}
        auth={{ id: userId, type: role }}
        school={schoolId}
        intervalMs={SYNC_INTERVAL_MS}
        maxRetries={3}
        pageSize={50}
        notices={notices}
      >
        {children}
        <LockScreen {...UNLOCK_FORMS[role]} />
        <OfflineImageUploads />
      </SyncEngineProvider>
    </RequireOpenDatabase>
  );
}

export function AdminRoot({ children }: { children?: ReactNode }) {
  const schoolId = idOf(useAppSelector((state) => state.school.school.id));
  const configs = useMemo(() => adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS), []);
  return (
    <RoleRoot role="admin" userId={schoolId} schoolId={schoolId} configs={configs}>
      {children}
    </RoleRoot>
  );
}

export function TeacherRoot({ children }: { children?: ReactNode }) {
  const teacher = useAppSelector((state) => state.teacher.teacher) as ServerRecord;
  const configs = useMemo(() => teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS, LIST_DOCUMENTS), []);
  return (
    <RoleRoot role="teacher" userId={idOf(teacher.id)} schoolId={idOf(teacher.school)} configs={configs}>
      {children}
    </RoleRoot>
  );
}

export function NonTeachingStaffRoot({ children }: { children?: ReactNode }) {
  const staff = useAppSelector((state) => state.nonTeachingStaff.nonTeachingStaff) as ServerRecord;
  const configs = useMemo(() => staffSyncConfigs(), []);
  return (
    <RoleRoot role="non-teaching-staff" userId={idOf(staff.id)} schoolId={idOf(staff.school)} configs={configs}>
      {children}
    </RoleRoot>
  );
}
