import type { AreaOperations } from '../../graphql/feature.js';
import { accountabilityModule } from './accountability.js';
import { dutiesModule } from './duties.js';
import { attendanceModule } from './attendanceModule.js';
import { movementsModule } from './movements.js';
import { periodAttendanceModule } from './periodAttendance.js';
import { attendanceRegisterModule } from './register.js';
import { attendanceReportsModule } from './reports.js';
import { staffAttendanceModule } from './staffAttendance.js';

export const operations: AreaOperations = {
  modules: () => [
    attendanceModule(),
    attendanceRegisterModule(),
    periodAttendanceModule(),
    staffAttendanceModule(),
    movementsModule(),
    attendanceReportsModule(),
    dutiesModule(),
    accountabilityModule(),
  ],
};
