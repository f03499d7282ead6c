/** The unlock form of each stored role: where its own record is kept and which state-store action takes it. */
import type { PayloadAction } from '@reduxjs/toolkit';
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import type { ServerRecord } from '@/core/app/store/records';
import { setSchool } from '@/core/app/store/schoolSlice';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { mdiAccount, mdiSchool } from '@mdi/js';
import type { Role } from '@/core/app/session/loginRoles';

export interface UnlockFormSettings {
  type: Role;
  store: string;
  setUser: (user: ServerRecord) => PayloadAction<ServerRecord>;
  /** Icon path of the role's emblem. */
  svg: string;
}

export const UNLOCK_FORMS: Readonly<Record<Role, UnlockFormSettings>> = {
  admin: { type: 'admin', store: 'schools', setUser: setSchool, svg: mdiSchool },
  teacher: { type: 'teacher', store: 'teachers', setUser: setTeacher, svg: mdiAccount },
  'non-teaching-staff': {
    type: 'non-teaching-staff',
    store: 'non_teaching_staff',
    setUser: setNonTeachingStaff,
    svg: mdiAccount,
  },
};
