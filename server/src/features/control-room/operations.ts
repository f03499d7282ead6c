import type { AreaOperations } from '../../graphql/feature.js';
import { controlRoomModule } from './controlRoomModule.js';

export const operations: AreaOperations = { modules: () => [controlRoomModule()] };
