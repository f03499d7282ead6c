import { Message } from '@/core/shell/kit/Message';
import { OptionalScreen } from '@/core/shell/routes/RegisteredScreen';

/** The fetch status of on-demand loads, under every frame. */
export function FrameStatusLine() {
  return (
    <Message>
      <OptionalScreen name="FetchStatus" />
    </Message>
  );
}
