export { ControlRoomCard } from './components/ControlRoomCard';
export { MyControlRoomItems } from './components/MyControlRoomItems';
export { ControlRoomItemDialog } from './components/ControlRoomItemDialog';
export type { OpsItem } from './api/opsRoom';
