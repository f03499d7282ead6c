import { createContext, useContext } from 'react';

/** Which class section the administrator's class page shows; absent in the teacher's tree. */
export interface AdminClassContextValue {
  classSectionId: string;
  schoolId: string;
  /** Where a tab links a student's page. */
  studentBasePath: string;
}

export const AdminClassContext = createContext<AdminClassContextValue | null>(null);

/** The administrator's class page context, or null in the teacher's tree. */
export function useAdminClassContext(): AdminClassContextValue | null {
  return useContext(AdminClassContext);
}
