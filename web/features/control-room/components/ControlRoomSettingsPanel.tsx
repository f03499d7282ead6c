import { CoverRulesSettings } from '@/features/cover';
import { ControlRoomSettings } from './ControlRoomSettings';

/** The settings page's Control Room section: the room's own settings, then the cover rules. */
export function ControlRoomSettingsPanel() {
  return (
    <>
      <ControlRoomSettings />
      <CoverRulesSettings />
    </>
  );
}
