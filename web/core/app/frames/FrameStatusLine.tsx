import { Message } from '@/core/ui/kit/Message';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';

/** The fetch status of on-demand loads, under every frame. */
export function FrameStatusLine() {
  return (
    <Message>
      <OptionalScreen name="FetchStatus" />
    </Message>
  );
}
